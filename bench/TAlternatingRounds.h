// TAlternatingRounds: the two sides of a ratio timed alike in one run. Each round runs both sides
// once, the first side first in even rounds and the second side first in odd ones, so that a
// change of load on the machine, and what one side leaves behind in caches and the heap for the
// next, fall on both sides alike.
#pragma once

#include <algorithm>
#include <limits>

class TAlternatingRounds
{
public:
    // Runs one round; each side runs once and returns its own time in milliseconds.
    template <typename TFirst, typename TSecond>
    void Run(TFirst&& first, TSecond&& second)
    {
        double firstMs = 0, secondMs = 0;
        if (fRounds % 2 == 0)
        {
            firstMs = first();
            secondMs = second();
        }
        else
        {
            secondMs = second();
            firstMs = first();
        }
        fFirstTotalMs += firstMs;
        fSecondTotalMs += secondMs;
        fFirstBestMs = std::min(fFirstBestMs, firstMs);
        fSecondBestMs = std::min(fSecondBestMs, secondMs);
        ++fRounds;
    }

    int GetRounds() const { return fRounds; }
    // Mean milliseconds of a round's run of each side; 0 before the first round.
    double GetFirstMeanMs() const { return fRounds > 0 ? fFirstTotalMs / fRounds : 0; }
    double GetSecondMeanMs() const { return fRounds > 0 ? fSecondTotalMs / fRounds : 0; }
    // The first side's total time over the second's; 0 before the first round.
    double GetRatio() const { return fSecondTotalMs > 0 ? fFirstTotalMs / fSecondTotalMs : 0; }
    // The fastest round of each side, and their ratio: what is left when the noise of a busy
    // machine, which only ever adds time, is taken out.
    double GetFirstBestMs() const { return fRounds > 0 ? fFirstBestMs : 0; }
    double GetSecondBestMs() const { return fRounds > 0 ? fSecondBestMs : 0; }
    double GetBestRatio() const { return fRounds > 0 && fSecondBestMs > 0 ? fFirstBestMs / fSecondBestMs : 0; }

private:
    int fRounds = 0;
    double fFirstTotalMs = 0;
    double fSecondTotalMs = 0;
    double fFirstBestMs = std::numeric_limits<double>::max();
    double fSecondBestMs = std::numeric_limits<double>::max();
};
