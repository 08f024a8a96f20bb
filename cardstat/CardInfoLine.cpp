/*
 * Builds the text line shown for a card. In enhanced mode a look-up comes first, and the record it
 * leaves in the statistics object's CardStat becomes a type prefix with costs or productions;
 * otherwise the line holds only the next-turn percentage. No row under the pointer gives the
 * deck's own line instead.
 */
#include "cardstat/CardInfoLine.h"

#include "base/IntegerText.h"
#include "base/WrappingInt.h"
#include "cardstat/Odds.h"

namespace zorvel {
namespace {

const char* typePrefix(char cardType) {
    switch (cardType) {
    case 'A':
        return "Asset - Cost: ";
    case 'B':
        return "Base - Production: ";
    case 'E':
        return "Enhancement - Cost: ";
    case 'H':
        return "HQ - Production: ";
    case 'I':
        return "Intervention - Cost: ";
    case 'P':
        return "Program - Cost: ";
    default:
        return "";
    }
}

std::string production(char digit, const std::string& amount) {
    // A single space counts as 0 and returns before the digit is converted, so the digit does not
    // matter here.
    if (amount == " ")
        return "0";
    const std::int32_t multiplier = toInteger(std::string(1, digit), IntegerSyntax::DecimalOnly);
    // Two asterisks count as 15, so digit 2 gives 30; they are no number and must be caught before
    // the conversion below.
    if (amount == "**")
        return std::to_string(wrappingMul(multiplier, 15));
    return std::to_string(wrappingMul(multiplier, toInteger(amount, IntegerSyntax::DecimalOnly)));
}

} // namespace

std::string describeCard(const CardStatRecord& record) {
    std::string text = typePrefix(record.CardType);
    if (record.CardType == 'B' || record.CardType == 'H') {
        text += production(record.ProdDigit1, record.ProdAmount1) + "/";
        text += production(record.ProdDigit2, record.ProdAmount2) + "/";
        text += production(record.ProdDigit3, record.ProdAmount3);
    } else {
        text += record.Cost1 + "/" + record.Cost2 + "/" + record.Cost3;
    }
    return text;
}

std::string cardInformationLine(const TDeck* cardUnderPointer, const DeckTracker& deck,
                                bool enhancedMode, CardStatFile& statistics) {
    if (cardUnderPointer == nullptr)
        return deck.cardsLeftLine();
    const std::string chance =
        std::to_string(nextTurnChance(cardUnderPointer->Count, deck.CardsLeft));
    // The file is opened only in enhanced mode; a card it does not hold falls through to the plain
    // line.
    if (enhancedMode && statistics.FindCardStat(cardUnderPointer->CardName)) {
        std::string text = describeCard(statistics.CardStat);
        if (deck.ShowingDeck)
            text += " Next Turn: " + chance + "%";
        return text;
    }
    return deck.ShowingDeck ? "Chance next turn: " + chance + "%" : std::string();
}

} // namespace zorvel
