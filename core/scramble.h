#pragma once
// Two-way scrambler of the legacy vehicle-register lines: hexadecimal pairs only, so the
// result can stand in a "|"-separated line. It hides nothing from anyone who tries; the
// passwords themselves are kept by platform/secrets.

#include <QString>

QString Scramble_Text(const QString& text, bool unscramble);
