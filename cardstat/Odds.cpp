#include "cardstat/Odds.h"

#include "base/UInt128.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zorvel {

namespace {

int bitLength(UInt128 value) {
    return value.bitLength();
}

// value / 2^shift rounded to nearest, ties to even.
UInt128 shiftRightRounded(UInt128 value, int shift) {
    if (shift <= 0)
        return value;
    if (shift >= 128)
        return 0;
    const UInt128 quotient = value >> shift;
    const UInt128 remainder = value - (quotient << shift);
    const UInt128 half = UInt128(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0u))
        return quotient + 1;
    return quotient;
}

// A positive number significand * 2^exponent, the significand below 2^64.
struct Extended {
    UInt128 significand;
    int exponent;
};

// Keeps at most 64 significant bits, rounding half to even.
Extended roundTo64Bits(Extended value) {
    const int excess = bitLength(value.significand) - 64;
    if (excess <= 0)
        return value;
    value.significand = shiftRightRounded(value.significand, excess);
    value.exponent += excess;
    if (bitLength(value.significand) > 64) {
        value.significand >>= 1;
        value.exponent += 1;
    }
    return value;
}

// numerator / denominator rounded to 64 significant bits; both positive and below 2^32.
Extended divide(std::uint64_t numerator, std::uint64_t denominator) {
    // 2^64 <= scaled quotient < 2^97 keeps at least one guard bit beyond the 64 kept; the
    // remainder decides the sticky bit.
    const int scale = 96;
    const UInt128::Division division = (UInt128(numerator) << scale).divide(denominator);
    UInt128 quotient = division.quotient;
    const bool inexact = division.remainder != 0;
    const int excess = bitLength(quotient) - 64;
    const UInt128 dropped = quotient & ((UInt128(1) << excess) - 1);
    quotient >>= excess;
    const UInt128 half = UInt128(1) << (excess - 1);
    const bool roundUp = dropped > half || (dropped == half && (inexact || (quotient & 1) != 0u));
    Extended result{quotient + (roundUp ? 1 : 0), excess - scale};
    return roundTo64Bits(result);
}

} // namespace

std::int64_t nextTurnChance(std::int32_t copies, std::int32_t cardsLeft) {
    if (cardsLeft < 1 || copies == 0)
        return 0;
    const bool negative = copies < 0;
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(static_cast<std::int64_t>(copies))
                 : static_cast<std::uint64_t>(copies);
    Extended quotient = divide(magnitude, static_cast<std::uint64_t>(cardsLeft));
    // The significand holds at most 64 bits, so the product is a 64 x 64-bit multiply.
    Extended percent =
        roundTo64Bits({UInt128::multiply(quotient.significand.low(), 100), quotient.exponent});
    UInt128 whole = percent.exponent >= 0
                        ? percent.significand << percent.exponent
                        : shiftRightRounded(percent.significand, -percent.exponent);
    const auto value = static_cast<std::int64_t>(whole.low());
    return negative ? -value : value;
}

namespace {

// An unsigned integer as wide as its value: the counts of draws grow by up to 31 bits a turn, and
// no fixed width would hold every number of turns.
class Natural {
public:
    explicit Natural(std::uint32_t value = 0) {
        if (value != 0)
            limbs_.push_back(value);
    }
    Natural& operator*=(std::uint32_t factor) {
        if (factor == 0) {
            limbs_.clear();
            return *this;
        }
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        return *this;
    }
    // For a divisor known to divide the value, as k divides C(n, k - 1) * (n - k + 1).
    Natural& divideExactly(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
            const std::uint64_t dividend = (rest << 32) | *limb;
            *limb = static_cast<std::uint32_t>(dividend / divisor);
            rest = dividend % divisor;
        }
        trim();
        return *this;
    }
    // For a value no greater than this one.
    Natural& operator-=(const Natural& other) {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size() && (i < other.limbs_.size() || borrow != 0);
             ++i) {
            const std::uint64_t taken = (i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
            const std::uint64_t difference = (std::uint64_t(1) << 32) + limbs_[i] - taken;
            limbs_[i] = static_cast<std::uint32_t>(difference);
            borrow = (difference >> 32) == 0 ? 1 : 0;
        }
        trim();
        return *this;
    }
    // Adds a * b in place, so that the sums of many products need no value of their own; neither
    // factor may be this value.
    void addProduct(const Natural& a, const Natural& b) {
        if (a.limbs_.empty() || b.limbs_.empty())
            return;
        limbs_.resize(std::max(limbs_.size(), a.limbs_.size() + b.limbs_.size()) + 1);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
                const std::uint64_t sum =
                    static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + limbs_[i + j] + carry;
                limbs_[i + j] = static_cast<std::uint32_t>(sum);
                carry = sum >> 32;
            }
            for (std::size_t k = i + b.limbs_.size(); carry != 0; ++k) {
                const std::uint64_t sum = limbs_[k] + carry;
                limbs_[k] = static_cast<std::uint32_t>(sum);
                carry = sum >> 32;
            }
        }
        trim();
    }
    friend int compare(const Natural& a, const Natural& b) {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }
    friend Natural operator*(Natural value, std::uint32_t factor) { return value *= factor; }
    friend Natural operator-(Natural value, const Natural& other) { return value -= other; }

private:
    // No leading zero limbs, so that the sizes order the values.
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_; // lowest first
};

// numerator / denominator in thousandths, rounded half to even; the quotient lies in [0, 1].
std::int64_t thousandths(const Natural& numerator, const Natural& denominator) {
    const Natural scaled = numerator * 1000;
    Natural product;
    std::uint32_t low = 0;
    std::uint32_t high = 1000;
    while (low < high) { // the largest k with k * denominator <= scaled
        const std::uint32_t middle = (low + high + 1) / 2;
        product = denominator;
        if (compare(product *= middle, scaled) <= 0)
            low = middle;
        else
            high = middle - 1;
    }
    product = denominator;
    const Natural twiceRest = (scaled - (product *= low)) * 2;
    const int half = compare(twiceRest, denominator);
    return low + ((half > 0 || (half == 0 && low % 2 == 1)) ? 1 : 0);
}

} // namespace

std::string tenthsText(std::int64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::int64_t chanceWithinTurns(std::int32_t copies, std::int32_t cardsLeft, int turns) {
    if (copies <= 0 || cardsLeft < 1 || turns < 1)
        return 0;
    const std::int64_t left = cardsLeft;
    if (turns >= left - copies + 1)
        return 1000;
    // C(N - c, t) / C(N, t) as a product of t quotients (N - c - i) / (N - i).
    Natural kept(1);
    Natural all(1);
    for (int i = 0; i < turns; ++i) {
        kept *= static_cast<std::uint32_t>(left - copies - i);
        all *= static_cast<std::uint32_t>(left - i);
    }
    return thousandths(all - kept, all);
}

namespace {

// Adds to `sum` the ways to draw `drawn` cards that take t of them from some groups, in ways[t]
// ways, and the other drawn - t from the `rest` cards outside those groups: ways[t] * C(rest,
// drawn - t) for each t.
void addDrawsWithTheRest(Natural& sum, const std::vector<Natural>& ways, std::int64_t rest,
                         std::int64_t drawn) {
    Natural outside(1); // C(rest, k)
    for (std::int64_t k = 0; k <= drawn && k <= rest; ++k) {
        if (k > 0) {
            outside *= static_cast<std::uint32_t>(rest - k + 1);
            outside.divideExactly(static_cast<std::uint32_t>(k));
        }
        const std::int64_t fromGroups = drawn - k;
        if (fromGroups < static_cast<std::int64_t>(ways.size()))
            sum.addProduct(ways[static_cast<std::size_t>(fromGroups)], outside);
    }
}

// The draws that meet every need, by inclusion-exclusion over the sets of groups left below their
// needs: the draws of the sets of an even count (the empty set's being every draw) less those of
// an odd count, the two sums kept apart as unsigned numbers until the end.
class MissedNeeds {
public:
    MissedNeeds(const std::vector<GroupNeed>& groups, std::int64_t drawn) : drawn_(drawn) {
        for (const GroupNeed& group : groups) {
            left_.push_back(group.left);
            std::vector<Natural>& row = belowNeed_.emplace_back();
            Natural ways(1); // C(left, x)
            for (std::int32_t x = 0; x < group.need; ++x) {
                if (x > 0) {
                    ways *= static_cast<std::uint32_t>(group.left - x + 1);
                    ways.divideExactly(static_cast<std::uint32_t>(x));
                }
                row.push_back(ways);
            }
        }
    }

    Natural meetingEveryNeed(const Natural& everyDraw, std::int64_t cardsLeft) {
        evenSets_ = everyDraw;
        oddSets_ = Natural();
        addSetsFrom(0, {Natural(1)}, cardsLeft, false);
        return evenSets_ - oddSets_;
    }

private:
    // Every set of the groups from `next` on joined to a set whose draws of t cards from its
    // groups number ways[t], with `rest` cards outside it and `oddCount` telling its count.
    void addSetsFrom(std::size_t next, const std::vector<Natural>& ways, std::int64_t rest,
                     bool oddCount) {
        for (std::size_t group = next; group < belowNeed_.size(); ++group) {
            const std::vector<Natural>& row = belowNeed_[group];
            // More than `drawn` cards from the groups is no draw at all.
            std::vector<Natural> joined(
                std::min(ways.size() + row.size() - 1, static_cast<std::size_t>(drawn_) + 1));
            for (std::size_t t = 0; t < ways.size(); ++t)
                for (std::size_t x = 0; x < row.size() && t + x < joined.size(); ++x)
                    joined[t + x].addProduct(ways[t], row[x]);
            const std::int64_t joinedRest = rest - left_[group];
            addDrawsWithTheRest(oddCount ? evenSets_ : oddSets_, joined, joinedRest, drawn_);
            addSetsFrom(group + 1, joined, joinedRest, !oddCount);
        }
    }

    std::int64_t drawn_;
    std::vector<std::int64_t> left_;
    std::vector<std::vector<Natural>> belowNeed_; // C(left, x) for each x below the group's need
    Natural evenSets_;
    Natural oddSets_;
};

} // namespace

std::int64_t chanceToMeetWithinTurns(const std::vector<GroupNeed>& groups, std::int32_t cardsLeft,
                                     int turns) {
    std::vector<GroupNeed> needed;
    for (const GroupNeed& group : groups)
        if (group.need >= 1)
            needed.push_back(group);
    if (needed.empty())
        return 1000;
    if (turns < 1 || cardsLeft < 1)
        return 0;
    const std::int64_t drawn = std::min<std::int64_t>(turns, cardsLeft);
    std::int64_t inGroups = 0;
    std::int64_t needs = 0;
    for (const GroupNeed& group : needed) {
        if (group.left < group.need)
            return 0;
        inGroups += group.left;
        needs += group.need;
    }
    if (needs > drawn)
        return 0;
    // Counts past the deck, as totals that wrapped around give, leave no card outside the groups;
    // chanceWithinTurns has every draw a copy for copies past the deck likewise.
    if (inGroups > cardsLeft)
        return 1000;
    Natural everyDraw; // C(N, n)
    addDrawsWithTheRest(everyDraw, {Natural(1)}, cardsLeft, drawn);
    return thousandths(MissedNeeds(needed, drawn).meetingEveryNeed(everyDraw, cardsLeft),
                       everyDraw);
}

std::int64_t expectedTurnsTenths(std::int32_t copies, std::int32_t cardsLeft, std::int32_t need) {
    if (need < 1 || copies < need || cardsLeft < 1)
        return -1;
    const std::uint64_t denominator = static_cast<std::uint64_t>(copies) + 1;
    // Up to 2^66 before the division.
    const UInt128::Division division = UInt128::multiply(static_cast<std::uint64_t>(need) * 10,
                                                         static_cast<std::uint64_t>(cardsLeft) + 1)
                                           .divide(denominator);
    const std::uint64_t quotient = division.quotient.low();
    const std::uint64_t twiceRest = division.remainder * 2;
    const bool up = twiceRest > denominator || (twiceRest == denominator && quotient % 2 == 1);
    return static_cast<std::int64_t>(quotient + (up ? 1 : 0));
}

std::string oddsOverTheNextTurns(std::int32_t copies, std::int32_t cardsLeft, std::int32_t need) {
    if (cardsLeft < 1)
        return {};
    const std::vector<GroupNeed> card{{copies, need}};
    const std::string dot = " \xB7 ";
    std::string text = "Next turn " + tenthsText(chanceToMeetWithinTurns(card, cardsLeft, 1)) + "%";
    for (int turns : {2, 3, 5})
        text += dot + std::to_string(turns) + " turns " +
                tenthsText(chanceToMeetWithinTurns(card, cardsLeft, turns)) + "%";
    const std::int64_t expected = expectedTurnsTenths(copies, cardsLeft, need);
    if (expected >= 0)
        text += dot + "expected in " + tenthsText(expected) + " turns";
    return text;
}

} // namespace zorvel
