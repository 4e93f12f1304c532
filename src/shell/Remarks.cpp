/*
 * Picks a joke for a point on the toolbar. toolbarRemark first checks that the height lies inside
 * a fixed band, then walks a constant table of horizontal ranges and returns the text of the first
 * match. Points in the gaps between ranges give an empty string.
 */
#include "shell/Remarks.h"

namespace shell {
namespace {

// Ranges may overlap, and then the order of the table decides: 4750 lies in both 4700-5100 and
// 4400-4800 and gets the text of the former, which is listed first.
struct Remark {
    int from, to; // both excluded
    const char *text;
};

// Tested in this order; the first range that holds x wins.
constexpr Remark kRemarks[] = {
    {8300, 8600, "No good deed goes unpunished."},
    {7800, 8100, "If anything can go wrong, it will."},
    {7250, 7650, "Nowadays The Only Time A Politician Speaks The Truth Is When He Calls Another Politician A Liar"},
    {6800, 7100, "Computers Have Made Life Easy For Everyone Except The Programmer"},
    {6500, 6800, "What! Mee, Worry?? I am MAD!"},
    {6000, 6400, "People Who Arrive Late For Work, Are Usually Those Who Leave Early!"},
    {5500, 5900, "See Both Sides Of The Argument Before You Argue With Your Boss, His Side And The Outside."},
    {5100, 5500, "Real Nerds Tell Their Jokes In Binary."},
    {4700, 5100, "If You Go Into Too Many Bars, You Just Might Land Behind Some."},
    {4400, 4800, "Ever Hear Of The Driving School That Offered An 8 Hr. Crash Course In Driving."},
    {3900, 4200, "Need A Break! Jump of the roof now, we bet some bones will be broken."},
    {3600, 3900, "If your boss catches you reading this message instead of working, RIP Dorvey!"},
    {3200, 3600, "TV would be a lot better if they shot fewer serials and more Producers."},
    {2800, 3100, "Only A Night Bulb Can Go On All Night And Still Be Bright The Next Day."},
    {2200, 2700, "The Best Way To Avoid Pain From Ingrown Nose Hair Is To Cut Off Your Nose."},
    {1900, 2200, "An Healthy Democracy Is The One Without The Politicians."},
    {1600, 1900, "Computers Are Dumb, So Are They Who Use Them."},
    {1100, 1500, "Computer Save users a lot of money, with which they buy software to run their computer."},
    {900, 1200, "Ugly People Don't Become Computer Nerds, Computer Nerds Become Ugly People."},
    {600, 900, "Truth About Programmer's Intelligence: The Most Popular Programming Book Series Is The Dummies'."},
    {300, 600, "My Boss's Fav Line: OPEN YOUR EARS NERD! IT'S EITHER MY WAY OR THE HIGHWAY."},
    {30, 300, "You Can Blame Any Of Your Blunders On Computers And They Won't Protest."},
};

} // namespace

QString toolbarRemark(int xTwips, int yTwips)
{
    // Both limits are outside the band, so heights 31 to 329 count.
    if (yTwips <= 30 || yTwips >= 330)
        return {};
    for (const Remark &r : kRemarks) {
        // With both ends excluded, a border shared by two ranges belongs to neither: 6800 fails
        // the test for 6800-7100 and for 6500-6800, so it shows nothing.
        if (xTwips > r.from && xTwips < r.to)
            return QString::fromLatin1(r.text);
    }
    return {};
}

} // namespace shell
