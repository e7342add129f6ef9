#pragma once
// Texts from outside (files, units, routers) shown as they stand. A label is made with
// setTextFormat(Qt::PlainText); a tool tip has no such switch, and Qt guesses rich text from
// a tip that looks like markup, so that it would draw tags, load pictures and show links.

#include <QString>

// The tip that shows text as it stands, line ends and spaces kept.
QString Plain_Tool_Tip(const QString& text);
