// Draws Zorvel's 23 skin pictures and its icon, and writes the pictures as progressive JPEGs:
//   zorvel_skin_generator <resources folder>
// The output is committed; run this again only to change the artwork.
#include "skin/JpegCodec.h"
#include "skin/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

using zorvel::Picture;

const QColor Violet(96, 40, 140);
const QColor VioletLight(150, 90, 200);
const QColor TitleYellow(250, 220, 60);
const QColor FrameGreen(70, 160, 80);
const QColor Turquoise(70, 200, 200);
const QColor TurquoiseDark(20, 110, 115);

// Sizes are in pixels rather than points, so a caption doesn't grow or shrink with the screen's
// resolution and keeps its place in pictures of fixed size.
QFont face(int pixels, bool bold = true, const char* family = "DejaVu Sans") {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Dark green marble: a few layers of sine turbulence, veined.
QImage marble(int width, int height) {
    // The colour of a pixel depends on x and y alone, so two marbles of different sizes agree
    // wherever they overlap, and each run gives the same picture.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The three layers weigh 1, 0.5 and 0.25, so the sum stays within -1.75 and 1.75.
            const double turbulence = std::sin(x * 0.045 + std::sin(y * 0.07) * 2.2) +
                                      0.5 * std::sin(y * 0.11 + std::sin(x * 0.05) * 3.1) +
                                      0.25 * std::sin((x + y) * 0.23);
            // The ninth power keeps the veins thin: a sine of 0.5 falls to about 0.002 and one of
            // 0.9 to about 0.39, so only the crests show.
            const double vein =
                std::pow(std::abs(std::sin(x * 0.02 + y * 0.035 + turbulence * 1.7)), 9);
            // Between -24 and 24. Green then runs from 28 to at most 116, and red and blue stay
            // below it at each pixel; the clamps below only come into play if these numbers are
            // changed.
            const int shade = static_cast<int>(14 * turbulence);
            image.setPixel(x, y,
                           qRgb(std::clamp(18 + shade / 2 + static_cast<int>(22 * vein), 0, 255),
                                std::clamp(52 + shade + static_cast<int>(40 * vein), 0, 255),
                                std::clamp(30 + shade / 2 + static_cast<int>(22 * vein), 0, 255)));
        }
    }
    return image;
}

void frame(QPainter& painter, const QRect& area) {
    painter.setPen(QPen(FrameGreen, 1));
    painter.setBrush(Qt::NoBrush);
    // An outline one pixel wide covers one pixel more than its rectangle each way, hence the -1:
    // for a width of 73 it runs over columns 0 to 72. The darker line follows one pixel further
    // in, so the frame takes two pixels on each side.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(FrameGreen.darker(180), 1));
    painter.drawRect(area.adjusted(1, 1, -2, -2));
}

// Leaves its pen and font set on the painter; a caller that draws on has to choose its own.
void titleBar(QPainter& painter, const QRect& area, const QString& title, int titlePixels) {
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, VioletLight);
    gradient.setColorAt(1, Violet);
    painter.fillRect(area, gradient);
    painter.setPen(TitleYellow);
    painter.setFont(face(titlePixels));
    painter.drawText(area.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
}

void slot(QPainter& painter, const QRect& area) {
    // One pixel larger on each side than the area, so a button picture of the area's size laid
    // over it leaves a dark rim. The areas passed in match such pictures: 39 by 25 for B_Open, 24
    // by 25 for B_Expand and 75 by 24 for B_Option.
    painter.fillRect(area.adjusted(-1, -1, 1, 1), QColor(8, 16, 10));
}

QImage minScreen() {
    QImage image = marble(73, 55);
    QPainter painter(&image);
    // Starts at 2 and is 73 - 4 = 69 wide, which leaves the two pixels of the frame free on both
    // sides.
    titleBar(painter, QRect(2, 2, 69, 22), "Zorvel", 10);
    slot(painter, QRect(3, 27, 39, 25));
    slot(painter, QRect(43, 27, 24, 25));
    frame(painter, image.rect());
    return image;
}

// Shared by the expanded and the largest screen, so their left parts agree in each panel and slot.
// A change of position here reaches both pictures.
void expandedArt(QPainter& painter) {
    titleBar(painter, QRect(2, 2, 219, 23), "Zorvel", 14);
    painter.fillRect(QRect(4, 53, 215, 302), Qt::black); // the lists' panel
    painter.fillRect(QRect(3, 358, 217, 28), Qt::black); // the view and reset strip
    painter.fillRect(QRect(4, 386, 215, 21), Qt::black); // the information line's strip
    slot(painter, QRect(3, 27, 39, 25));
    slot(painter, QRect(43, 27, 24, 25));
    slot(painter, QRect(144, 28, 75, 24));
}

QImage expandedScreen() {
    QImage image = marble(223, 412);
    QPainter painter(&image);
    expandedArt(painter);
    frame(painter, image.rect());
    return image;
}

QImage maxScreen() {
    // The left 223 columns repeat the expanded screen, marble included; only the frame differs
    // there, as it now runs round the whole width.
    QImage image = marble(438, 412);
    QPainter painter(&image);
    expandedArt(painter);
    titleBar(painter, QRect(223, 2, 213, 23), "Options & Credits", 12);
    // A faint emblem behind the option labels.
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of 70 out of 255 lets the marble show through the emblem.
    painter.setPen(QPen(QColor(90, 140, 95, 70), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPoint(330, 190), 70, 70);
    // The corners lie 60 pixels from the centre at (330, 190), inside the circle's radius of 70.
    QPainterPath diamond;
    diamond.moveTo(330, 130);
    diamond.lineTo(390, 190);
    diamond.lineTo(330, 250);
    diamond.lineTo(270, 190);
    diamond.closeSubpath();
    painter.drawPath(diamond);
    // Smoothing is turned off again so that the one-pixel outlines that follow stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(227, 311, 206, 97), QColor(190, 236, 232));
    painter.setPen(QPen(TurquoiseDark, 1));
    // One less in width and height than the fill above, so that the outline falls on the outermost
    // pixels of the panel.
    painter.drawRect(QRect(227, 311, 205, 96));
    frame(painter, image.rect());
    painter.setPen(QPen(FrameGreen, 1));
    // Divides the two halves at column 222, the last column of the expanded screen. It starts
    // below the title bars, which end at row 24, and needs its pen set anew because the frame
    // leaves the darker green behind.
    painter.drawLine(222, 26, 222, 410);
    return image;
}

// A bevelled face; pressed faces are darker and their bevel is turned round.
QImage buttonFace(int width, int height, QColor colour, bool pressed) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // The whole face is darkened first; the gradient and both bevel colours derive from this base,
    // so they follow the pressed state.
    const QColor base = pressed ? colour.darker(140) : colour;
    QLinearGradient gradient(0, 0, 0, height);
    // A pressed face gets a nearly flat gradient, 105 each way against 130 and 125, and so looks
    // less raised.
    gradient.setColorAt(0, base.lighter(pressed ? 105 : 130));
    gradient.setColorAt(1, base.darker(pressed ? 105 : 125));
    painter.fillRect(image.rect(), gradient);
    // Light on the top and left edges makes the face stand out; swapping the two colours makes it
    // look sunk. The bottom and right lines come last and so own the corners they share with the
    // others.
    painter.setPen(pressed ? base.darker(170) : base.lighter(160));
    painter.drawLine(0, 0, width - 1, 0);
    painter.drawLine(0, 0, 0, height - 1);
    painter.setPen(pressed ? base.lighter(160) : base.darker(170));
    painter.drawLine(0, height - 1, width - 1, height - 1);
    painter.drawLine(width - 1, 0, width - 1, height - 1);
    return image;
}

// Pixels kept free on each side of a caption.
constexpr int CaptionMargin = 3;
// Captions are never shrunk below this size; one that still doesn't fit ends the run.
constexpr int MinCaptionPixels = 8;

// The given pixels are the largest caption size, which may be reduced to fit. An arrow of 1 points
// right, -1 points left and 0 draws none.
QImage letteredButton(int width, int height, QColor colour, const QString& text, int pixels,
                      QColor ink, bool pressed, int arrow = 0) {
    QImage image = buttonFace(width, height, colour, pressed);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(ink);
    const int shift = pressed ? 1 : 0;
    // Moving the caption by a pixel leaves the width of its area alone, so a button and its
    // pressed twin settle on the same caption size.
    QRect textArea = image.rect().translated(shift, shift);
    if (arrow != 0) {
        // Gives up the right 14 columns to the arrow, whichever way it points. On a button 75 wide
        // the caption area ends before column 61; the unpressed arrow's points span 62 to 69
        // pointing right and 61 to 68 pointing left.
        textArea.adjust(0, 0, -14, 0);
        const int cx = width - 10 + shift;
        const int cy = height / 2 + shift;
        QPolygon head;
        head << QPoint(cx + 4 * arrow, cy) << QPoint(cx - 3 * arrow, cy - 5)
             << QPoint(cx - 3 * arrow, cy + 5);
        painter.setBrush(ink);
        painter.drawPolygon(head);
    }
    // The caption keeps a margin inside the button's bevel: a smaller size where it would not.
    const int room = textArea.width() - 2 * CaptionMargin;
    // For "Options" the room is 75 - 14 - 6 = 55 pixels. The measured width depends on the font
    // found on the machine, so the size chosen can differ between machines.
    while (pixels > MinCaptionPixels && QFontMetrics(face(pixels)).horizontalAdvance(text) > room)
        --pixels;
    // Ends the whole program with status 1 instead of drawing a clipped caption. Pictures that
    // come earlier in the table have been written by then.
    if (QFontMetrics(face(pixels)).horizontalAdvance(text) > room) {
        std::cerr << "caption does not fit: " << text.toStdString() << '\n';
        std::exit(1);
    }
    painter.setFont(face(pixels));
    painter.drawText(textArea, Qt::AlignCenter, text);
    return image;
}

// The red expand and reduce glyphs: chevrons pointing out of or into the window.
QImage glyphButton(bool expand, bool pressed) {
    QImage image = buttonFace(24, 25, QColor(40, 20, 20), pressed);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pressed ? QColor(255, 120, 110) : QColor(225, 40, 40), 2.5));
    const int shift = pressed ? 1 : 0;
    // Two chevrons, one above the other: each is 5 pixels high and they start 6 apart, so they
    // don't run into each other.
    for (int offset : {6, 12}) {
        const int y = offset + shift + (expand ? 0 : 0);
        // Rows count downwards, so a middle point at y + 5 makes the chevron point down for
        // expanding; with the middle at y it points up for reducing.
        if (expand)
            painter.drawPolyline(
                QPolygon({QPoint(6 + shift, y), QPoint(12 + shift, y + 5), QPoint(18 + shift, y)}));
        else
            painter.drawPolyline(QPolygon(
                {QPoint(6 + shift, y + 5), QPoint(12 + shift, y), QPoint(18 + shift, y + 5)}));
    }
    return image;
}

QImage closeButton(bool pressed) {
    QImage image = buttonFace(17, 15, QColor(30, 150, 140), pressed);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    const int shift = pressed ? 1 : 0;
    // The cross spans columns 5 to 11 and rows 4 to 10, centred on (8, 7), the middle of a face of
    // 17 by 15.
    painter.drawLine(5 + shift, 4 + shift, 11 + shift, 10 + shift);
    painter.drawLine(11 + shift, 4 + shift, 5 + shift, 10 + shift);
    return image;
}

// Each button comes as a pair whose calls differ only in the pressed flag. Keep the two alike in
// size, colour and caption, or the button will change by more than its pressed look.
QImage draw(Picture picture) {
    const QColor reddish(185, 60, 50);
    const QColor blue(50, 90, 200);
    const QColor ink(10, 40, 45);
    switch (picture) {
    case Picture::MinScreen:
        return minScreen();
    case Picture::ExpandedScreen:
        return expandedScreen();
    case Picture::MaxScreen:
        return maxScreen();
    case Picture::B_Open:
        return letteredButton(39, 25, reddish, "Open", 11, Qt::white, false);
    case Picture::B_Open_P:
        return letteredButton(39, 25, reddish, "Open", 11, Qt::white, true);
    case Picture::B_Expand:
        return glyphButton(true, false);
    case Picture::B_Expand_P:
        return glyphButton(true, true);
    case Picture::B_Reduce:
        return glyphButton(false, false);
    case Picture::B_Reduce_P:
        return glyphButton(false, true);
    case Picture::B_Close:
        return closeButton(false);
    case Picture::B_Close_P:
        return closeButton(true);
    case Picture::B_Help:
        return letteredButton(33, 15, blue, "Help", 10, Qt::white, false);
    case Picture::B_Help_P:
        return letteredButton(33, 15, blue, "Help", 10, Qt::white, true);
    case Picture::B_Option:
        // The arrow points right here and left in B_Optionoff; the two pictures are otherwise
        // drawn alike.
        return letteredButton(75, 24, Turquoise, "Options", 11, ink, false, 1);
    case Picture::B_Option_P:
        return letteredButton(75, 24, Turquoise, "Options", 11, ink, true, 1);
    case Picture::B_Optionoff:
        return letteredButton(75, 24, Turquoise, "Options", 11, ink, false, -1);
    case Picture::B_Optionoff_P:
        return letteredButton(75, 24, Turquoise, "Options", 11, ink, true, -1);
    case Picture::B_Reset:
        // The Reset, ViewDraw and ViewDeck pictures share one size and ask for the same caption
        // size, but each caption is fitted by itself, so a longer one may come out smaller.
        return letteredButton(106, 24, Turquoise, "Reset All Changes", 10, ink, false);
    case Picture::B_Reset_P:
        return letteredButton(106, 24, Turquoise, "Reset All Changes", 10, ink, true);
    case Picture::B_ViewDraw:
        return letteredButton(106, 24, Turquoise, "View Drawn Cards", 10, ink, false);
    case Picture::B_ViewDraw_P:
        return letteredButton(106, 24, Turquoise, "View Drawn Cards", 10, ink, true);
    case Picture::B_ViewDeck:
        return letteredButton(106, 24, Turquoise, "View Cards in Deck", 10, ink, false);
    case Picture::B_ViewDeck_P:
        return letteredButton(106, 24, Turquoise, "View Cards in Deck", 10, ink, true);
    }
    // Reached only by a value outside the cases above; the result is then a null image.
    return {};
}

// The program's icon, drawn at each size the desktops ask for rather than scaled.
QImage icon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // A new image holds undefined pixels, and the area outside the rounded corners is never
    // painted, so it has to be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shape below is given in units of a 64 by 64 square. The division is in floating point:
    // for size 16 the scale is 0.25, where whole numbers would give 0.
    painter.scale(size / 64.0, size / 64.0);
    painter.setBrush(Violet);
    painter.setPen(QPen(FrameGreen, 3));
    // The pen of 3 reaches 1.5 units to either side of the outline, from 1.5 to 62.5, and so stays
    // inside the square.
    painter.drawRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
    painter.setPen(TitleYellow);
    painter.setFont(face(44));
    painter.drawText(image.rect(), Qt::AlignCenter, "Z");
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object is made, since that is when Qt loads its
    // platform plugin. With "offscreen" the tool runs without a display, while the application
    // object still provides the fonts that drawing text needs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Tested after the application object is made, which takes the options meant for Qt out of
    // argc. Wrong use returns 2, a failure while drawing or writing 1.
    if (argc != 2) {
        std::cerr << "usage: zorvel_skin_generator <resources folder>\n";
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    // Also creates missing parent folders. The result isn't looked at here; without the folder,
    // opening the first picture below fails and is reported.
    resources.mkpath("skin");
    for (const auto& info : zorvel::pictureTable()) {
        const QImage picture = draw(info.picture).convertToFormat(QImage::Format_RGB888);
        zorvel::RgbImage rgb{picture.width(), picture.height(), {}};
        // Copied row by row because QImage pads each row to a multiple of 4 bytes: a row of 73
        // pixels holds 219 bytes but takes up 220. Copying the buffer in one go would shift the
        // colours from the second row on.
        for (int y = 0; y < picture.height(); ++y)
            rgb.pixels.insert(rgb.pixels.end(), picture.constScanLine(y),
                              picture.constScanLine(y) + picture.width() * 3);
        const auto bytes = zorvel::encodeProgressiveJpeg(rgb, 92);
        QFile file(resources.filePath(QStringLiteral("skin/%1.jpg").arg(info.name)));
        // A short write counts as a failure too. The run stops at the first one and leaves the
        // files written so far in place.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
            std::cerr << "cannot write " << info.name << '\n';
            return 1;
        }
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %1 marks take the same number, so 16 gives "icons/16x16".
        const QString folder = QStringLiteral("icons/%1x%1").arg(size);
        resources.mkpath(folder);
        if (!icon(size).save(resources.filePath(folder + "/zorvel.png"))) {
            std::cerr << "cannot write the icon of " << size << " pixels\n";
            return 1;
        }
    }
    // The program's own icon also as its bare pixels, which a start shows without an image reader.
    const QImage programIcon = icon(64).convertToFormat(QImage::Format_RGBA8888);
    QFile raw(resources.filePath("zorvel.rgba"));
    // The tests run from left to right and stop at the first failure. Four bytes a pixel leave no
    // padding in the rows, so here the buffer can be written in one piece.
    if (!programIcon.save(resources.filePath("zorvel.png")) || !raw.open(QIODevice::WriteOnly) ||
        raw.write(reinterpret_cast<const char*>(programIcon.constBits()),
                  programIcon.sizeInBytes()) != programIcon.sizeInBytes()) {
        std::cerr << "cannot write the program's icon\n";
        return 1;
    }
    return 0;
}
