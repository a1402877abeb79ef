#pragma once
// The model's texts, fonts and colours in Qt terms. ANSI texts are shown as the screen shows them, in
// the code page of the font's character set (ScreenText.h), so a form converted to BIG5 shows right on a
// GB system and the other way round.

#include "platform/vcl/Colors.h"
#include "platform/vcl/ControlTypes.h"
#include "platform/vcl/Cursors.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <string>
#include <string_view>

namespace platform {

class TFont;

QString DecodeText(std::string_view ansi, const TFont* font);
/// The user's text as a control drawn with the font receives it.
std::string EncodeText(const QString& text, const TFont* font);
/// The font by name, falling back to a CJK font for the characters it lacks.
QFont ToQFont(const TFont& font);
/// A text alignment, vertically centred.
Qt::Alignment AlignmentOf(TAlignment alignment);
/// RGB and system colours; clNone and clDefault give an invalid colour (keep the widget's own).
QColor ToQColor(TColor color);
/// The mouse pointer Qt shows for a cursor of the model.
Qt::CursorShape CursorShapeOf(TCursor cursor);

}  // namespace platform
