#include "cardstat/Odds.h"

#include "base/UInt128.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <utility>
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
    bool isZero() const { return limbs_.empty(); }
    // Zero, keeping the room it had.
    void clear() { limbs_.clear(); }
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

Natural product(const Natural& a, const Natural& b) {
    Natural result;
    result.addProduct(a, b);
    return result;
}

// C(n, k), 0 outside 0 <= k <= n; the work grows with the smaller of k and n - k.
Natural binomial(std::int64_t n, std::int64_t k) {
    if (k < 0 || k > n)
        return Natural();
    k = std::min(k, n - k);
    Natural value(1); // C(n - k + i, i)
    for (std::int64_t i = 1; i <= k; ++i) {
        value *= static_cast<std::uint32_t>(n - k + i);
        value.divideExactly(static_cast<std::uint32_t>(i));
    }
    return value;
}

// A group's count drawn from now to its deadline, X, judged by lo <= X <= hi.
struct Bounded {
    std::int64_t left = 0;
    std::int64_t deadline = 0;
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};

// One group's part of the product whose expectation the chance is: alone + sign * [X in bounds].
struct Factor {
    Bounded bounds;
    bool alone = false; // whether the factor holds a 1 beside the bounded part
    bool negative = false;
};

// The draws of the turns, as segments between the deadlines: the ways to draw them, each
// segment's cards chosen from what the earlier ones left, counted by what they held of the
// tracked groups, each group kept within its bounds up to its deadline.
class NestedDraws {
public:
    NestedDraws(std::int64_t cardsLeft, std::vector<std::int64_t> ends)
        : cardsLeft_(cardsLeft), ends_(std::move(ends)) {}

    // Every way to draw the segments.
    Natural everyDraw() {
        Natural ways(1);
        std::int64_t start = 0;
        for (const std::int64_t end : ends_) {
            ways = product(ways, choose(cardsLeft_ - start, end - start));
            start = end;
        }
        return ways;
    }

    // The ways in which every tracked group's count by its deadline lies within its bounds.
    Natural withinBounds(const std::vector<Bounded>& tracked) {
        std::vector<std::size_t> strides;
        std::size_t states = 1;
        for (const Bounded& group : tracked) {
            strides.push_back(states);
            states *= static_cast<std::size_t>(group.hi + 1);
        }
        std::vector<Natural> ways(states);
        ways[0] = Natural(1);
        std::vector<std::int64_t> counts(tracked.size());
        const auto countsOf = [&](std::size_t state) {
            for (std::size_t g = 0; g < tracked.size(); ++g)
                counts[g] = static_cast<std::int64_t>(state / strides[g]) % (tracked[g].hi + 1);
        };
        const auto keepWithinBoundsAt = [&](std::int64_t end) {
            for (std::size_t state = 0; state < states; ++state) {
                countsOf(state);
                for (std::size_t g = 0; g < tracked.size(); ++g)
                    if (tracked[g].deadline == end && counts[g] < tracked[g].lo)
                        ways[state] = Natural();
            }
        };
        keepWithinBoundsAt(0);
        std::int64_t start = 0;
        for (const std::int64_t end : ends_) {
            const std::int64_t length = end - start;
            std::vector<std::size_t> active;
            for (std::size_t g = 0; g < tracked.size(); ++g)
                if (tracked[g].deadline >= end)
                    active.push_back(g);
            std::vector<Natural> next(states);
            std::vector<std::int64_t> taken(active.size());
            // Kept between the steps so that their room is made once.
            Natural fromTheGroups;
            Natural scratch;
            std::vector<const Natural*> fromTheRest;
            for (std::size_t state = 0; state < states; ++state) {
                if (ways[state].isZero())
                    continue;
                countsOf(state);
                std::int64_t others = cardsLeft_ - start;
                for (const std::size_t g : active)
                    others -= tracked[g].left - counts[g];
                // C(others, length - t) for each t the groups take, looked up once a state.
                fromTheRest.assign(static_cast<std::size_t>(std::min<std::int64_t>(length, 12)) + 1,
                                   nullptr);
                // Every count each active group may still take, as an odometer.
                std::fill(taken.begin(), taken.end(), 0);
                while (true) {
                    std::int64_t fromGroups = 0;
                    std::size_t target = state;
                    bool anyTaken = false;
                    for (std::size_t i = 0; i < active.size(); ++i) {
                        const std::size_t g = active[i];
                        fromGroups += taken[i];
                        target += static_cast<std::size_t>(taken[i]) * strides[g];
                        if (taken[i] == 0)
                            continue;
                        const Natural& fromGroup = choose(tracked[g].left - counts[g], taken[i]);
                        if (anyTaken) {
                            scratch.clear();
                            scratch.addProduct(fromTheGroups, fromGroup);
                            std::swap(scratch, fromTheGroups);
                        } else {
                            fromTheGroups = fromGroup;
                        }
                        anyTaken = true;
                    }
                    if (fromGroups <= length && !(anyTaken && fromTheGroups.isZero())) {
                        const Natural* rest = nullptr;
                        if (static_cast<std::size_t>(fromGroups) < fromTheRest.size()) {
                            const Natural*& known =
                                fromTheRest[static_cast<std::size_t>(fromGroups)];
                            if (!known)
                                known = &choose(others, length - fromGroups);
                            rest = known;
                        } else {
                            rest = &choose(others, length - fromGroups);
                        }
                        if (anyTaken) {
                            scratch.clear();
                            scratch.addProduct(ways[state], fromTheGroups);
                            next[target].addProduct(scratch, *rest);
                        } else {
                            next[target].addProduct(ways[state], *rest);
                        }
                    }
                    std::size_t i = 0;
                    for (; i < active.size(); ++i) {
                        const std::size_t g = active[i];
                        if (counts[g] + ++taken[i] <= tracked[g].hi)
                            break;
                        taken[i] = 0;
                    }
                    if (i == active.size())
                        break;
                }
            }
            ways = std::move(next);
            keepWithinBoundsAt(end);
            start = end;
        }
        Natural sum;
        for (const Natural& way : ways)
            sum.addProduct(way, Natural(1));
        return sum;
    }

private:
    const Natural& choose(std::int64_t n, std::int64_t k) {
        const auto found = binomials_.find({n, k});
        if (found != binomials_.end())
            return found->second;
        return binomials_.emplace(std::pair{n, k}, binomial(n, k)).first->second;
    }

    std::int64_t cardsLeft_;
    std::vector<std::int64_t> ends_; // the segments' last turns, rising, none of them 0
    std::map<std::pair<std::int64_t, std::int64_t>, Natural> binomials_;
};

constexpr std::int64_t NoBound = std::numeric_limits<std::int64_t>::max();

// The count a group's condition asks of the draws to come, [lo, hi], hi the largest number for
// no bound.
std::pair<std::int64_t, std::int64_t> askedOfTheDraws(const GroupPlan& group) {
    const std::int64_t rest = std::int64_t(group.count) - std::max<std::int32_t>(group.drawn, 0);
    switch (group.condition) {
    case Condition::AtLeast:
        return {std::max<std::int64_t>(rest, 0), NoBound};
    case Condition::Exactly:
        return {rest, rest};
    case Condition::AtMost:
        return {0, rest};
    }
    return {0, NoBound};
}

} // namespace

std::int64_t drawsToDeadline(const GroupPlan& group) {
    if (group.deadline < 1)
        return -1;
    return std::max<std::int64_t>(std::int64_t(group.deadline) - group.turnsGone, 0);
}

bool planMet(const GroupPlan& group) {
    return group.condition == Condition::AtLeast && askedOfTheDraws(group).first == 0;
}

PlanOutcome planOutcome(const GroupPlan& group) {
    if (planMet(group))
        return PlanOutcome::Met;
    if (drawsToDeadline(group) != 0)
        return PlanOutcome::Open;
    const auto [lo, hi] = askedOfTheDraws(group);
    return lo <= 0 && hi >= 0 ? PlanOutcome::Met : PlanOutcome::Missed;
}

std::int64_t chanceOfPlans(const std::vector<GroupPlan>& groups, std::int32_t cardsLeft, int turns,
                           PlanJoin join) {
    const std::int64_t deck = std::max<std::int32_t>(cardsLeft, 0);
    const std::int64_t drawn = std::clamp<std::int64_t>(turns, 0, deck);
    const bool all = join == PlanJoin::All;
    // Each group's bounds on the count it draws by its deadline, within what it can draw.
    std::vector<Bounded> bounded;
    std::int64_t inGroups = 0;
    for (const GroupPlan& group : groups) {
        Bounded bounds;
        bounds.left = std::max<std::int32_t>(group.left, 0);
        const std::int64_t toDeadline = drawsToDeadline(group);
        bounds.deadline = toDeadline >= 0 ? std::min(toDeadline, deck) : drawn;
        const auto [lo, hi] = askedOfTheDraws(group);
        bounds.lo = lo;
        const std::int64_t most = std::min(bounds.left, bounds.deadline);
        bounds.hi = std::min(hi, most);
        bounded.push_back(bounds);
        inGroups += bounds.left;
    }
    if (inGroups > deck) {
        // No count of the deck is to be believed: a condition holds where the draws allow it.
        std::int64_t needs = 0;
        std::int64_t latest = 0;
        bool eachPossible = true;
        bool onePossible = false;
        for (const Bounded& bounds : bounded) {
            const bool possible = bounds.hi >= 0 && bounds.lo <= bounds.hi;
            eachPossible = eachPossible && possible;
            onePossible = onePossible || possible;
            needs += bounds.lo;
            latest = std::max(latest, bounds.deadline);
        }
        return (all ? eachPossible && needs <= latest : onePossible) ? 1000 : 0;
    }
    // All is the expectation of the product of the conditions' indicators; Any is 1 less that of
    // the product of their complements. An unbounded "at least lo" is 1 - [X <= lo - 1].
    std::vector<Factor> factors;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Bounded& bounds = bounded[g];
        const bool atLeast = groups[g].condition == Condition::AtLeast;
        Factor factor;
        if (atLeast) {
            factor.bounds = {bounds.left, bounds.deadline, 0, std::min(bounds.lo - 1, bounds.hi)};
            factor.alone = all;
            factor.negative = all;
        } else {
            factor.bounds = bounds;
            factor.alone = !all;
            factor.negative = !all;
        }
        const Bounded& b = factor.bounds;
        const bool never = b.hi < 0 || b.lo > b.hi;
        const bool always = b.lo <= 0 && b.hi >= std::min(b.left, b.deadline);
        if (never || always) {
            const int value = (factor.alone ? 1 : 0) + (always ? (factor.negative ? -1 : 1) : 0);
            if (value == 0)
                return all ? 0 : 1000;
            continue; // a factor of 1
        }
        factors.push_back(factor);
    }
    std::vector<std::int64_t> ends;
    for (const Factor& factor : factors)
        if (factor.bounds.deadline > 0)
            ends.push_back(factor.bounds.deadline);
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    NestedDraws draws(deck, ends);
    const Natural everyDraw = draws.everyDraw();
    // The sets of factors whose bounded parts are taken, the others giving their 1; a set's sign
    // is that of its negative parts.
    Natural positive;
    Natural negative;
    std::vector<Bounded> tracked;
    const auto addSets = [&](const auto& self, std::size_t next, bool negativeSet) -> void {
        if (next == factors.size()) {
            (negativeSet ? negative : positive).addProduct(draws.withinBounds(tracked), Natural(1));
            return;
        }
        const Factor& factor = factors[next];
        if (factor.alone)
            self(self, next + 1, negativeSet);
        tracked.push_back(factor.bounds);
        self(self, next + 1, negativeSet != factor.negative);
        tracked.pop_back();
    };
    addSets(addSets, 0, false);
    const Natural held = positive - negative;
    return thousandths(all ? held : everyDraw - held, everyDraw);
}

std::int64_t chanceToMeetWithinTurns(const std::vector<GroupNeed>& groups, std::int32_t cardsLeft,
                                     int turns) {
    std::vector<GroupPlan> plans;
    for (const GroupNeed& group : groups)
        plans.push_back({group.left, 0, Condition::AtLeast, group.need, 0});
    return chanceOfPlans(plans, cardsLeft, turns);
}

std::string copiesNeededText(const GroupPlan& group, std::int32_t cardsLeft) {
    // A plan met or missed has nothing to gain from copies.
    if (cardsLeft < 1 || planOutcome(group) != PlanOutcome::Open)
        return {};
    const std::int64_t toDeadline = drawsToDeadline(group);
    const int turns = toDeadline > 0 ? static_cast<int>(toDeadline) : 3;
    const std::int64_t byTurn = std::int64_t(group.turnsGone) + turns;
    const std::int32_t copies = std::clamp<std::int32_t>(group.left, 0, cardsLeft);
    const auto chanceWith = [&](std::int32_t count) {
        GroupPlan changed = group;
        changed.left = count;
        changed.deadline = 0;
        return chanceOfPlans({changed}, cardsLeft, turns);
    };
    const auto percent = [](std::int64_t tenths) { return tenthsText(tenths) + "%"; };
    const auto difference = [](std::int64_t tenths) {
        // Its sign put before the figure in place: GCC 12 takes a literal joined to a moved
        // string for an overlapping copy and warns.
        std::string text = tenthsText(tenths < 0 ? -tenths : tenths);
        text.insert(text.begin(), tenths < 0 ? '-' : tenths > 0 ? '+' : '\xB1');
        return text;
    };
    const std::string dot = " \xB7 ";
    const std::int64_t now = chanceWith(copies);
    std::string text = "With " + std::to_string(copies) + (copies == 1 ? " copy" : " copies") +
                       " by turn " + std::to_string(byTurn) + ": " + percent(now);
    if (copies < cardsLeft) {
        const std::int64_t more = chanceWith(copies + 1);
        text += dot + "+1 copy: " + percent(more) + " (" + difference(more - now) + ")";
    }
    if (copies > 0) {
        const std::int64_t fewer = chanceWith(copies - 1);
        text += dot + "-1 copy: " + percent(fewer) + " (" + difference(fewer - now) + ")";
    }
    constexpr std::int64_t Aim = 900;
    // The fewest copies in [low, high] that reach the aim, where the chance rises with them.
    const auto fewestRising = [&](std::int32_t low,
                                  std::int32_t high) -> std::optional<std::int32_t> {
        if (low > high || chanceWith(high) < Aim)
            return std::nullopt;
        while (low < high) {
            const std::int32_t middle = low + (high - low) / 2;
            if (chanceWith(middle) >= Aim)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    // The most copies in [low, high] that keep the aim, where the chance falls with them.
    const auto mostFalling = [&](std::int32_t low,
                                 std::int32_t high) -> std::optional<std::int32_t> {
        if (low > high || chanceWith(low) < Aim)
            return std::nullopt;
        while (low < high) {
            const std::int32_t middle = low + (high - low + 1) / 2;
            if (chanceWith(middle) >= Aim)
                low = middle;
            else
                high = middle - 1;
        }
        return low;
    };
    std::optional<std::int32_t> fewest;
    std::optional<std::int32_t> most;
    const std::int64_t rest = std::int64_t(group.count) - std::max(group.drawn, 0);
    switch (group.condition) {
    case Condition::AtLeast:
        // More copies never lower the chance to draw at least the need.
        fewest = fewestRising(0, cardsLeft);
        break;
    case Condition::AtMost:
        // More copies never raise the chance to draw at most the count.
        most = mostFalling(0, cardsLeft);
        break;
    case Condition::Exactly: {
        // The chance of exactly `rest` of the turns' draws is positive from `rest` copies to the
        // deck less the other draws, and rises to its top and falls there (its logarithm is
        // concave in the copies): the top by halving, then the fewest below it. Exactly none
        // falls from the start, as "at most none" does.
        const std::int64_t drawn = std::min<std::int64_t>(turns, cardsLeft);
        if (rest < 0 || rest > drawn)
            break;
        if (rest == 0) {
            most = mostFalling(0, cardsLeft);
            break;
        }
        std::int32_t low = static_cast<std::int32_t>(rest);
        std::int32_t high = static_cast<std::int32_t>(cardsLeft - (drawn - rest));
        while (low < high) {
            const std::int32_t middle = low + (high - low) / 2;
            if (chanceWith(middle + 1) <= chanceWith(middle))
                high = middle;
            else
                low = middle + 1;
        }
        fewest = fewestRising(static_cast<std::int32_t>(rest), low);
        break;
    }
    }
    const auto copiesText = [](std::int32_t count) {
        return std::to_string(count) + (count == 1 ? " copy" : " copies");
    };
    return text + dot + "90%" +
           (fewest ? " with " + copiesText(*fewest)
            : most ? " with at most " + copiesText(*most)
                   : ": not within the deck");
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
    return oddsOverTheNextTurns(GroupPlan{copies, 0, Condition::AtLeast, need, 0}, cardsLeft);
}

std::string oddsOverTheNextTurns(const GroupPlan& group, std::int32_t cardsLeft) {
    // At its deadline a plan is judged on what was drawn.
    switch (planOutcome(group)) {
    case PlanOutcome::Missed:
        return "Missed";
    case PlanOutcome::Met:
        if (drawsToDeadline(group) == 0)
            return "Met";
        break;
    case PlanOutcome::Open:
        break;
    }
    const bool met = planMet(group);
    if (cardsLeft < 1)
        return met ? "Met" : "";
    // Turn by turn, whatever the deadline.
    std::vector<GroupPlan> plan{group};
    plan[0].deadline = 0;
    const std::string dot = " \xB7 ";
    std::string text = met ? "Met" + dot : "";
    text += "Next turn " + tenthsText(chanceOfPlans(plan, cardsLeft, 1)) + "%";
    for (int turns : {2, 3, 5})
        text += dot + std::to_string(turns) + " turns " +
                tenthsText(chanceOfPlans(plan, cardsLeft, turns)) + "%";
    if (group.condition == Condition::AtLeast && !met) {
        const std::int64_t expected =
            expectedTurnsTenths(group.left, cardsLeft, group.count - std::max(group.drawn, 0));
        if (expected >= 0)
            text += dot + "expected in " + tenthsText(expected) + " turns";
    }
    return text;
}

} // namespace zorvel
