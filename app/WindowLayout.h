#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

#include <array>

namespace zorvel::layout {

// Where every control stands (the option boxes and their labels: the rows of app/OptionsPanel);
// what changes with the window's state is in skin/WindowStates.h.
inline constexpr QRect Backgrnd{0, 0, 438, 412};
inline constexpr QRect OpenButton{3, 27, 39, 25};
inline constexpr QRect ExpandButton{43, 27, 24, 25};
inline constexpr QRect CloseButton{48, 6, 17, 15};
inline constexpr QRect HelpButton{162, 6, 33, 15};
inline constexpr QRect OptionButton{144, 28, 75, 24};
inline constexpr QRect ViewButton{5, 360, 106, 24};
inline constexpr QRect ResetButton{112, 360, 106, 24};
// Between the Expand and the Options button, beyond the collapsed window's edge.
inline constexpr QRect DeckNameLabel{74, 26, 68, 28};
inline constexpr QRect DeckList{6, 55, 211, 298};
inline constexpr QRect AuditList{6, 55, 211, 298};
inline constexpr QRect CardDescript{6, 388, 212, 17};
// Over the information line while it is open.
inline constexpr QRect OpponentEditor = CardDescript;
inline constexpr QRect Label1{232, 316, 83, 11};
inline constexpr QRect CreditsLabel{232, 327, 171, 33};
inline constexpr QRect NoticeLabel{232, 361, 190, 44};

inline constexpr QColor DeckListColour{242, 244, 159};
inline constexpr QColor AuditListColour{168, 236, 251};
inline constexpr QColor OptionLabelColour{168, 220, 165};
inline constexpr QColor DimmedLabelColour{123, 145, 111};
// The groups' colours: dark enough to read at 4.5:1 or more on the deck list's yellow, and far
// apart in hue, so that no two are taken for each other.
inline constexpr std::array<QColor, 4> GroupColours{QColor{28, 70, 168}, QColor{168, 32, 32},
                                                    QColor{22, 108, 44}, QColor{118, 42, 140}};

inline constexpr int WindowFontPixels = 11;
inline constexpr int CreditsFontPixels = 9;

// A control made for the window, put where the layout says.
template <typename Control> Control* placed(Control* control, const QRect& area) {
    control->setGeometry(area);
    return control;
}

} // namespace zorvel::layout
