#pragma once
// Time guards in tests scale with the build: under AddressSanitizer and
// UndefinedBehaviorSanitizer code runs several times slower, and a guard meant
// to catch runaway work must not fail on that alone.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLORA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLORA_SANITIZED 1
#endif
#endif

#ifdef QUILLORA_SANITIZED
constexpr int kSanitizerSlowdown = 10;
#else
constexpr int kSanitizerSlowdown = 1;
#endif
