/*
 * Lists the regions of the UI atlas, each a name, a size and a closure that paints it. The small
 * factories below only build closures: nothing is painted until the holder of a region calls its
 * draw with a painter and a target rectangle. The closures lean on the shared shapes, icons and
 * palette, and set the pen and brush they need, because the shape helpers leave theirs behind.
 * Many insets and stroke widths are fixed units chosen for the sizes in the table, so a region's
 * size and its drawing have to change together.
 */
#include "UiRegions.h"

#include <QPainterPath>
#include <QtMath>

#include "Icons.h"
#include "Palette.h"
#include "Shapes.h"

namespace atlas {

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;
namespace pal = palette;

// Button faces: 320 x 68 fits the nine-slice grid (30, 0, 260, 68) and the three-slice grid (25, 270);
// the corner radius stays inside the 25 units that the three-slice keeps.
constexpr int kButtonWidth = 320;
constexpr int kButtonHeight = 68;
constexpr qreal kButtonRadius = 22;
// Plain stretchable rectangles: 50 x 50 fits both (5, 5, 40, 40) and (10, 10, 30, 30).
constexpr int kRect = 50;
// Also the size of the progress ring frames, so that a frame covers such a face exactly.
constexpr int kFace = 80;   // the round faces of the sound and record controls
constexpr int kScore = 60;  // the score discs
// Equal to the icon grid, so an icon that fills such a region is drawn at scale 1; the tab icons
// shrink to 44 / 48 of it.
constexpr int kIcon = 48;
constexpr int kTabIcon = 44;

// The colour is captured by value, as are the arguments of the other factories: the closure runs
// long after the factory has returned, when a reference to a parameter would dangle.
Draw flat(QColor colour) {
    return [colour](QPainter& p, const QRectF& r) { p.fillRect(r, colour); };
}

Draw rounded(QColor colour, qreal radius) {
    return [=](QPainter& p, const QRectF& r) { shapes::fillRoundRect(p, r, radius, colour); };
}

// Takes the border width before the radius, while the shape helper takes the radius first and the
// width last. Both are plain numbers, so the compiler would not notice a swap. A radius of 0 gives
// a square box with a square border.
Draw bordered(QColor fill, QColor border, qreal width, qreal radius) {
    return [=](QPainter& p, const QRectF& r) { shapes::borderRoundRect(p, r, radius, fill, border, width); };
}

// A list row: flat with a hairline along its lower edge.
Draw row(QColor fill, QColor line) {
    return [=](QPainter& p, const QRectF& r) {
        p.fillRect(r, fill);
        // In a region 50 high the line covers y 48 to 50. That lies within the 5 units which the
        // (5, 5, 40, 40) grid leaves below its centre, so stretching the centre does not thicken
        // it.
        p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), line);
    };
}

Draw button(QColor fill) {
    return rounded(fill, kButtonRadius);
}

// On the 320 x 68 face the border leaves an inner box of 316 x 64 with corners of radius 20.
Draw outlineButton(QColor fill, QColor border) {
    return bordered(fill, border, 2, kButtonRadius);
}

// One unit is left free on each side, so the curve does not touch the region's border: a 20-unit
// region holds a disc 18 across.
Draw disc(QColor colour) {
    return
        [colour](QPainter& p, const QRectF& r) { shapes::fillCircle(p, r.adjusted(1, 1, -1, -1), colour); };
}

// The defaults suit the 80-unit faces: a disc 78 across with a white icon of 44 in the middle.
// Smaller regions pass their own icon size, such as 40 on a 70-unit face.
Draw iconDisc(QColor colour, icons::Icon icon, QColor iconColour = pal::white, qreal iconSize = 44) {
    return [=](QPainter& p, const QRectF& r) {
        shapes::iconDisc(p, r.adjusted(1, 1, -1, -1), colour, icon, iconColour, iconSize);
    };
}

// Icons keep their proportions: the 48-unit grid is scaled into the largest centred square.
Draw icon(icons::Icon icon, QColor colour) {
    return [=](QPainter& p, const QRectF& r) {
        const qreal side = qMax(r.width(), r.height());
        const QRectF square(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        icons::drawAt(p, square, icon, colour);
    };
}

Draw star(QColor fill) {
    return [fill](QPainter& p, const QRectF& r) {
        // For a 60-unit star this is 29. The factor 0.92 brings the tips in to 26.7, and the
        // 4-unit pen adds 2 outside them, so the rounded tips end about 28.7 from the centre and
        // stay inside the region.
        const qreal outer = r.width() / 2 - 1;
        // Stroking in the fill colour is what rounds the points: the round joins of the pen soften
        // every corner of the path.
        p.setPen(shapes::roundPen(fill, r.width() / 15));
        p.setBrush(fill);
        // A five-pointed star reaches further above its centre than below it, so the centre moves
        // down by 4%. At 60 units that is 2.4, which leaves nearly equal gaps of 3.7 above and 4.0
        // below.
        p.drawPath(shapes::starPath(QPointF(r.center().x(), r.center().y() + r.height() * 0.04), outer * 0.92,
                                    outer * 0.42));
    };
}

// The icon comes first and the pending mark on top of it, in the upper right corner.
Draw syncIcon(QColor colour, bool pending) {
    return [=](QPainter& p, const QRectF& r) {
        icons::drawAt(p, r, icons::sync, colour);
        if (pending) {
            // The white disc of 15 and the red one of 11 share a centre, so a rim 2 units wide
            // parts the red dot from the icon. The offsets are fixed units and do not scale with
            // the region.
            shapes::fillCircle(p, QRectF(r.right() - 17, r.top() + 2, 15, 15), pal::white);
            shapes::fillCircle(p, QRectF(r.right() - 15, r.top() + 4, 11, 11), pal::red);
        }
    };
}

// A progress-bar end cap: a half pill of 18 x 44 that meets the fill on its flat side. Both are
// opaque, so the one unit by which the fill lies over each cap shows no seam.
Draw cap(QColor colour, bool left) {
    return [=](QPainter& p, const QRectF& r) {
        // The clip has to be undone after the cap, or it would still cut whatever the same painter
        // draws next.
        p.save();
        p.setClipRect(r);
        // The whole pill is twice the region's width and the clip hides the half that must be
        // flat. For an 18-unit cap at x 0, the left one spans 0 to 36 and shows its left half; the
        // right one spans -18 to 18 and shows its right half.
        const QRectF pill = left ? QRectF(r.left(), r.top(), r.width() * 2, r.height())
                                 : QRectF(r.left() - r.width(), r.top(), r.width() * 2, r.height());
        shapes::fillRoundRect(p, pill, r.width(), colour);
        p.restore();
    };
}

Draw slider(bool on) {
    return [on](QPainter& p, const QRectF& r) {
        // The 100 x 50 region gives a track of 98 x 40 with ends of radius 20.
        const QRectF track = r.adjusted(1, 5, -1, -5);
        shapes::fillRoundRect(p, track, track.height() / 2, on ? pal::green : pal::gray);
        // Three units of track stay visible above and below the knob, which makes it 34 across
        // here.
        const qreal knob = track.height() - 6;
        // The same 3 units part the knob from the end of the track. In the 100-unit region it
        // starts at x 62 when on and at x 4 when off.
        const qreal x = on ? track.right() - 3 - knob : track.left() + 3;
        shapes::fillCircle(p, QRectF(x, track.top() + 3, knob, knob), pal::white);
    };
}

// Both states use the same outer box, 38 across with corners of radius 8 in a 40-unit region, so
// switching between the two pictures does not shift the outline.
Draw checkbox(bool checked) {
    return [checked](QPainter& p, const QRectF& r) {
        if (checked) {
            shapes::fillRoundRect(p, r.adjusted(1, 1, -1, -1), 8, pal::blueDark);
            icons::drawAt(p, r.adjusted(3, 3, -3, -3), icons::check, pal::white);
        } else {
            // The 3-unit border lies inside the box and leaves a white field 32 across with
            // corners of radius 5.
            shapes::borderRoundRect(p, r.adjusted(1, 1, -1, -1), 8, pal::white, pal::grayDark, 3);
        }
    };
}

// Radial spinner: twelve spokes fading round the circle; the popup turns it.
Draw spinner(QColor colour) {
    return [colour](QPainter& p, const QRectF& r) {
        const QPointF centre = r.center();
        // At 64 units the spokes end 29 from the centre and the pen is about 5.8 wide. Its round
        // cap adds 2.9, which just stays within the half width of 32.
        const qreal outer = r.width() / 2 - 3;
        for (int i = 0; i < 12; ++i) {
            QColor spoke = colour;
            // Dividing by 11, the last index, makes the opacity run from 0.15 at the first spoke
            // to exactly 1 at the twelfth.
            spoke.setAlphaF(0.15 + 0.85 * i / 11.0);
            // The first and faintest spoke points straight up. As y grows downwards, larger angles
            // go clockwise, so the strongest spoke stands just before twelve o'clock, next to the
            // faintest.
            const qreal angle = qDegreesToRadians(i * 30.0 - 90.0);
            const QPointF from(centre.x() + outer * 0.5 * qCos(angle),
                               centre.y() + outer * 0.5 * qSin(angle));
            const QPointF to(centre.x() + outer * qCos(angle), centre.y() + outer * qSin(angle));
            p.setPen(shapes::roundPen(spoke, r.width() / 11));
            p.drawLine(from, to);
        }
    };
}

// A ring filled clockwise from twelve o'clock by a fraction 0 to 1.
Draw ring(QColor colour, qreal fraction, qreal width) {
    return [=](QPainter& p, const QRectF& r) {
        // An empty ring paints nothing at all, so the region keeps whatever background it had.
        if (fraction <= 0) {
            return;
        }
        // The stroke straddles the box edge, so half its width and one more unit are taken off
        // each side. At 80 units and width 6 the box is 72 across and the outer edge of the stroke
        // lies 1 unit inside the region.
        const QRectF box = r.adjusted(width / 2 + 1, width / 2 + 1, -width / 2 - 1, -width / 2 - 1);
        p.setPen(shapes::roundPen(colour, width));
        // Needed for the full ring: an ellipse is filled with the current brush, and one left by
        // an earlier shape would cover the middle.
        p.setBrush(Qt::NoBrush);
        // A full ring is drawn as a closed ellipse, so it has no ends that meet at the top.
        if (fraction >= 1) {
            p.drawEllipse(box);
        } else {
            // Qt counts arc angles in sixteenths of a degree, from three o'clock and
            // counter-clockwise. 90 * 16 is therefore the top and the minus sign turns the arc
            // clockwise: a fraction of 0.75 gives a span of -4320, or 270 degrees.
            p.drawArc(box, 90 * 16, -qRound(fraction * 360 * 16));
        }
    };
}

Draw avatar() {
    return [](QPainter& p, const QRectF& r) { shapes::avatarFace(p, r, pal::blueMist, pal::blueLight); };
}

// The black disc has an alpha of 90 out of 255, about 35%, so the picture beneath shows through
// while the white icon stays opaque.
Draw playOver() {
    return [](QPainter& p, const QRectF& r) {
        shapes::fillCircle(p, r.adjusted(1, 1, -1, -1), QColor(0, 0, 0, 90));
        icons::drawAt(p, r.adjusted(6, 6, -6, -6), icons::play, pal::white);
    };
}

// A triangle that points left. Its flat side lies on the region's right edge at full height, and
// its tip stops 1 unit short of the left edge.
Draw homePointer() {
    return [](QPainter& p, const QRectF& r) {
        QPainterPath pointer;
        pointer.moveTo(r.right(), r.top());
        pointer.lineTo(r.left() + 1, r.center().y());
        pointer.lineTo(r.right(), r.bottom());
        pointer.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(pal::white);
        p.drawPath(pointer);
    };
}

// Points downwards, with the tip in the middle of the lower edge.
Draw triangleIcon(QColor colour) {
    return [colour](QPainter& p, const QRectF& r) {
        QPainterPath triangle;
        triangle.moveTo(r.left() + 2, r.top() + 2);
        triangle.lineTo(r.right() - 2, r.top() + 2);
        triangle.lineTo(r.center().x(), r.bottom() - 2);
        triangle.closeSubpath();
        // The 3-unit pen rounds the corners and adds 1.5 units outside the path; the inset of 2
        // leaves room for that.
        p.setPen(shapes::roundPen(colour, 3));
        p.setBrush(colour);
        p.drawPath(triangle);
    };
}

// The radius is half the width of the inset box, so the rounded box comes out as a circle: in a
// 60-unit region the box is 54 across and the radius 27. The icon gets the 40 units in the middle.
Draw unitIcon(icons::Icon glyph) {
    return [glyph](QPainter& p, const QRectF& r) {
        shapes::borderRoundRect(p, r.adjusted(3, 3, -3, -3), r.width() / 2 - 3, pal::white, pal::blueDark, 3);
        icons::drawAt(p, r.adjusted(10, 10, -10, -10), glyph, pal::blueDark);
    };
}

// A circle made from a rounded box, as its radius is half its side. In an 80-unit region the
// 78-unit disc keeps a white field 70 across inside its 4-unit border.
Draw scoreOutline() {
    return [](QPainter& p, const QRectF& r) {
        const QRectF disc = r.adjusted(1, 1, -1, -1);
        shapes::borderRoundRect(p, disc, disc.width() / 2, pal::white, pal::blueDark, 4);
    };
}

Draw scoreSolid() {
    return [](QPainter& p, const QRectF& r) {
        const QRectF disc = r.adjusted(1, 1, -1, -1);
        shapes::fillCircle(p, disc, pal::blueDeep);
        // Set after the disc, since filling it leaves no pen and a solid brush. Without the change
        // of brush the inner ellipse would be painted over in full instead of showing a thin
        // translucent ring.
        p.setPen(QPen(QColor(255, 255, 255, 150), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc.adjusted(5, 5, -5, -5));
    };
}

// The lengths are fixed units for a region of 120: the longest rays end 54 from the centre and the
// round cap adds 2.5, within the half width of 60.
Draw fireworks() {
    return [](QPainter& p, const QRectF& r) {
        const QColor colours[] = {pal::orange, pal::pink, pal::yellow, pal::green, pal::blueLight};
        const QPointF centre = r.center();
        // Twenty rays stand 18 degrees apart. Even ones run from 18 to 54 and odd ones from 28 to
        // 44, so long and short alternate. Twenty is a multiple of both 2 and 5, so lengths and
        // colours also alternate properly where the last ray meets the first.
        for (int i = 0; i < 20; ++i) {
            const qreal angle = qDegreesToRadians(i * 18.0);
            const qreal inner = i % 2 == 0 ? 18 : 28;
            const qreal outer = i % 2 == 0 ? 54 : 44;
            p.setPen(shapes::roundPen(colours[i % 5], 5));
            p.drawLine(QPointF(centre.x() + inner * qCos(angle), centre.y() + inner * qSin(angle)),
                       QPointF(centre.x() + outer * qCos(angle), centre.y() + outer * qSin(angle)));
        }
        shapes::fillCircle(p, QRectF(centre.x() - 7, centre.y() - 7, 14, 14), pal::yellow);
    };
}

Draw unitBackground(QColor fill, QColor border) {
    return [=](QPainter& p, const QRectF& r) { shapes::borderRoundRect(p, r, 12, fill, border, 3); };
}

// Only the upper corners are round.
Draw halfRound(QColor colour, qreal radius) {
    return [=](QPainter& p, const QRectF& r) {
        p.save();
        p.setClipRect(r);
        // The box is drawn longer by one radius and the clip cuts that part off. With radius 10 in
        // a 50-unit region it reaches down to 60, and the lower corners begin to curve only at 50,
        // so the visible sides stay straight to the edge.
        shapes::fillRoundRect(p, r.adjusted(0, 0, 0, radius), radius, colour);
        p.restore();
    };
}

// The chosen cell of a picker column: a blue tint with a deep-blue bar along its left edge, plain to
// see beside the grey rows; black names read on the tint at far more than 4.5:1.
Draw chosenCell() {
    // The tint covers the cell first; the 8-unit bar goes over it.
    return [](QPainter& p, const QRectF& r) {
        p.fillRect(r, pal::blueMist);
        p.fillRect(QRectF(r.left(), r.top(), 8, r.height()), pal::blueDeep);
    };
}

// Takes the name as a Latin-1 literal and moves the closure into the region, which then owns it.
Region region(const char* name, int width, int height, Draw draw) {
    return Region{QString::fromLatin1(name), width, height, std::move(draw)};
}

}  // namespace

// Builds a fresh list on each call. The look of a region is set by its draw call, not by its name:
// tessaly_score-bg-blue is the outlined disc, and tessaly_score-bg-blue-outline is the solid one.
// Some faces appear under two names, such as btn-bg-border-dark and tessaly_btn-bg-border-dark,
// and a change to one does not reach the other.
std::vector<Region> uiRegions() {
    std::vector<Region> regions = {
        // The regions that views ask for, in the order of their constants.
        region("arrow-home-item", 16, 28, homePointer()),
        region("avatar-common", 100, 100, avatar()),
        region("avatar-user-bg", 20, 20, disc(pal::white)),
        region("back", kIcon, kIcon, icon(icons::chevronLeft, pal::white)),
        region("btn-bg-white-light", kButtonWidth, kButtonHeight, outlineButton(pal::white, pal::grayLine)),
        region("circle-gray", 20, 20, disc(pal::gray)),
        region("circle-orange", 20, 20, disc(pal::orange)),
        region("drill", 20, 34, icon(icons::chevronRight, pal::grayDark)),
        region("finish", kFace, kFace, iconDisc(pal::pink, icons::stop)),
        region("graph", kIcon, kIcon, icon(icons::chart, pal::blueDark)),
        region("icon-class", kIcon, kIcon, icon(icons::group, pal::blueDark)),
        region("icon-practice", kTabIcon, kTabIcon, icon(icons::practice, pal::white)),
        region("icon-home", kIcon, kIcon, icon(icons::home, pal::blueDark)),
        region("icon-setting", kTabIcon, kTabIcon, icon(icons::setting, pal::white)),
        region("input-bg", 460, 68, bordered(pal::white, pal::gray, 2, 10)),
        region("item-gray-dark", kRect, kRect, row(pal::grayLine, pal::gray)),
        region("item-gray-light", kRect, kRect, row(pal::grayLight, pal::grayLine)),
        region("pause", kFace, kFace, iconDisc(pal::blueDark, icons::pause)),
        region("pause-all", 70, 70, iconDisc(pal::green, icons::pause, pal::white, 40)),
        region("play-arrow", 40, 40, playOver()),
        region("play-original", kFace, kFace, iconDisc(pal::green, icons::speaker, pal::white, 46)),
        region("play-all", 70, 70, iconDisc(pal::green, icons::play, pal::white, 40)),
        region("progress-bg", 100, 48, rounded(pal::grayLine, 22)),
        region("record", kFace, kFace, iconDisc(pal::orange, icons::microphone)),
        region("rect-gray-dark", kRect, kRect, flat(QColor(0xD3, 0xD5, 0xD8))),
        region("rect-gray-dark-round-border", kRect, kRect, bordered(pal::grayLine, pal::grayDark, 2, 10)),
        region("rect-gray-dark-round-half", kRect, kRect, halfRound(pal::grayDark, 10)),
        region("rect-gray-light", kRect, kRect, flat(pal::grayLight)),
        // The practice screen's header and the score panel's high band, under white text.
        region("rect-green-dark", kRect, kRect, flat(pal::greenDeep)),
        region("rect-white", kRect, kRect, flat(pal::white)),
        region("rect-white-border", kRect, kRect, bordered(pal::white, pal::grayLine, 2, 0)),
        region("rect-white-round", kRect, kRect, rounded(pal::white, 10)),
        region("rect-white-round-border", kRect, kRect, bordered(pal::white, pal::grayLine, 2, 10)),
        region("rect-black", kRect, kRect, flat(pal::black)),
        region("rect-black-round", kRect, kRect, rounded(pal::black, 5)),
        // Score discs: a tile's digits, set 9 units below its top, sit in the middle; the practice
        // card's badge keeps clear of the card's edge. All carry white digits; the green and pink ones
        // are the right and wrong faces of the option badges too.
        region("score-bg-green", kScore, kScore, disc(pal::greenDeep)),
        region("score-bg-orange", kScore, kScore, disc(pal::orangeDeep)),
        region("score-bg-pink", kScore, kScore, disc(pal::pinkDeep)),
        region("star-big-gray", 60, 60, star(pal::gray)),
        region("star-big-yellow", 60, 60, star(pal::yellow)),
        region("star-gray", 30, 30, star(pal::gray)),
        region("star-yellow", 30, 30, star(pal::yellow)),
        region("sync-off", kIcon, kIcon, syncIcon(QColor(255, 255, 255, 110), false)),
        region("sync-on", kIcon, kIcon, syncIcon(pal::white, false)),
        region("record-over", kFace, kFace, iconDisc(pal::grayDark, icons::microphone)),
        region("loadingImg", 64, 64, spinner(pal::blueDark)),
        region("syncRedCircle", kIcon, kIcon, syncIcon(pal::white, true)),
        region("tessaly_back", kIcon, kIcon, icon(icons::arrowLeft, pal::white)),
        // The chosen language button: its white label reads at 4.5:1 on it.
        region("tessaly_btn_bg-blue-light-style2", 130, 68, rounded(pal::blueDeep, 20)),
        region("tessaly_btn_bg-blue-light-bordor-style2", 130, 68,
               bordered(pal::white, pal::blueLight, 2, 20)),
        // The popups' face at rest and the forms' pressed face: a shade deeper than the light one, so
        // a press still shows, with white labels at 4.5:1.
        region("tessaly_btn-bg-blue-dark", kButtonWidth, kButtonHeight, button(pal::blueDeeper)),
        // The face at rest of the forms' buttons: white labels read at 4.5:1 on it.
        region("tessaly_btn-bg-blue-light", kButtonWidth, kButtonHeight, button(pal::blueDeep)),
        region("tessaly_btn-bg-border-dark", kButtonWidth, kButtonHeight,
               outlineButton(pal::grayLine, pal::grayDark)),
        region("tessaly_btn-bg-border-light", kButtonWidth, kButtonHeight,
               outlineButton(pal::white, pal::gray)),
        region("tessaly_btn-bg-yellow-border-dark", kButtonWidth, kButtonHeight,
               outlineButton(pal::yellowPale, pal::yellowDark)),
        region("tessaly_btn-bg-yellow-light", kButtonWidth, kButtonHeight, button(pal::yellow)),
        region("tessaly_icon-aboutus", kIcon, kIcon, icon(icons::info, pal::blueDark)),
        region("tessaly_icon-book", kIcon, kIcon, icon(icons::book, pal::blueDark)),
        region("tessaly_icon-clean", kIcon, kIcon, icon(icons::trash, pal::blueDark)),
        region("tessaly_icon-feedback", kIcon, kIcon, icon(icons::chat, pal::blueDark)),
        region("tessaly_icon-password", kIcon, kIcon, icon(icons::lock, pal::blueDark)),
        region("tessaly_icon-phone", kIcon, kIcon, icon(icons::phone, pal::blueDark)),
        region("tessaly_icon-profile", kIcon, kIcon, icon(icons::person, pal::blueDark)),
        region("tessaly_icon-version", kIcon, kIcon, icon(icons::badge, pal::blueDark)),
        region("tessaly_icon-search-school", 40, 40, icon(icons::search, pal::grayDark)),
        // The colour of the fill, "tessaly_progress-fill".
        region("tessaly_progress-left", 18, 44, cap(pal::progress, true)),
        region("tessaly_progress-right", 18, 44, cap(pal::progress, false)),
        // The score panel's middle and low bands, under its white total.
        region("tessaly_rect-orange", kRect, kRect, flat(pal::orangeDeep)),
        region("tessaly_rect-blue-dark", kRect, kRect, flat(pal::blueNight)),
        region("tessaly_rect-blue-dark-round-small", kRect, kRect, rounded(pal::blueDark, 5)),
        region("tessaly_rect-blue-light", kRect, kRect, flat(pal::blueLight)),
        region("tessaly_rect-pink", kRect, kRect, flat(pal::pinkDeep)),
        region("tessaly_score-bg-blue", kFace, kFace, scoreOutline()),
        // The chosen option badge and the scoring face, under white letters.
        region("tessaly_score-bg-blue-outline", kFace, kFace, scoreSolid()),
        region("tessaly_triangle-gray-dark", 24, 16, triangleIcon(pal::grayText)),
        region("tessaly_unit-download", 60, 60, unitIcon(icons::download)),
        region("tessaly_unit-expend", 60, 60, unitIcon(icons::triangleDown)),
        region("tessaly_unit-fold", 60, 60, unitIcon(icons::triangleUp)),
        region("tessaly_play-blue", kFace, kFace, iconDisc(pal::blueDark, icons::play)),

        // Declared besides, asked for by no view.
        region("btn-bg-border-dark", kButtonWidth, kButtonHeight,
               outlineButton(pal::grayLine, pal::grayDark)),
        region("btn-bg-border-light", kButtonWidth, kButtonHeight, outlineButton(pal::white, pal::gray)),
        region("btn-bg-green-dark", kButtonWidth, kButtonHeight, button(pal::greenDark)),
        region("btn-bg-green-light", kButtonWidth, kButtonHeight, button(pal::greenLight)),
        region("btn-bg-white-dark", kButtonWidth, kButtonHeight, outlineButton(pal::grayLight, pal::gray)),
        region("checkbox-checked", 40, 40, checkbox(true)),
        region("checkbox-unchecked", 40, 40, checkbox(false)),
        region("fireworks", 120, 120, fireworks()),
        region("icon-book", kIcon, kIcon, icon(icons::book, pal::green)),
        region("icon-clean", kIcon, kIcon, icon(icons::trash, pal::green)),
        region("icon-password", kIcon, kIcon, icon(icons::lock, pal::green)),
        region("icon-feedback", kIcon, kIcon, icon(icons::chat, pal::green)),
        region("icon-message", kIcon, kIcon, icon(icons::envelope, pal::green)),
        region("icon-phone", kIcon, kIcon, icon(icons::phone, pal::green)),
        region("icon-profile", kIcon, kIcon, icon(icons::person, pal::green)),
        region("icon-qq", kIcon, kIcon, icon(icons::chat, pal::blueLight)),
        region("icon-rank", kIcon, kIcon, icon(icons::trophy, pal::green)),
        region("icon-version", kIcon, kIcon, icon(icons::badge, pal::green)),
        region("play-unlogin", kFace, kFace, iconDisc(pal::gray, icons::play)),
        region("progress-fill", kRect, 44, flat(pal::green)),
        region("progress-left", 18, 44, cap(pal::green, true)),
        region("progress-right", 18, 44, cap(pal::green, false)),
        region("rect-gray-dark-round", kRect, kRect, rounded(QColor(0xD3, 0xD5, 0xD8), 10)),
        region("rect-gray-light-border", kRect, kRect, bordered(pal::grayLight, pal::grayLine, 2, 0)),
        region("rect-green-dark-round-small", kRect, kRect, rounded(pal::green, 5)),
        region("rect-green-light", kRect, kRect, flat(pal::greenLight)),
        region("share-qzone", kFace, kFace, iconDisc(pal::yellow, icons::badge, pal::white, 46)),
        region("share-wechat", kFace, kFace, iconDisc(pal::green, icons::chat, pal::white, 46)),
        region("slider-off", 100, 50, slider(false)),
        region("slider-on", 100, 50, slider(true)),
        region("load-pro", 64, 64, ring(pal::green, 0.75, 6)),
        region("play-green", kFace, kFace, iconDisc(pal::green, icons::play)),
        region("tessaly_choosebook-selected", 60, 60, iconDisc(pal::blueDark, icons::check, pal::white, 40)),
        region("tessaly_choosebook-unselected", 60, 60, bordered(pal::white, pal::gray, 3, 29)),
        region("tessaly_progress-fill", kRect, 44, flat(pal::progress)),
        region("tessaly_unit-bg-available", 100, 100, unitBackground(pal::white, pal::blueLight)),
        region("tessaly_unit-bg-unavailable", 100, 100, unitBackground(pal::grayLight, pal::gray)),
        region("tessaly_unit-lock", 40, 40, icon(icons::lock, pal::grayDark)),

        // Our own, beyond the declared set.
        region("picker-chosen", 50, 80, chosenCell()),
    };
    // The ring lies over an 80-unit face: frame n shows n / 99 of it, so frame 0 is empty and 99 full.
    for (int frame = 0; frame < 100; ++frame) {
        // The name is put together at run time, so the region is built directly and not through
        // the helper for literals. The divisor has to be a floating-point number, or each frame
        // before the last would come out as 0. Frame 33 gives a third of the ring, 120 degrees.
        regions.push_back(
            Region{QStringLiteral("pro-a%1").arg(frame), kFace, kFace, ring(pal::orange, frame / 99.0, 6)});
    }
    return regions;
}

}  // namespace atlas
