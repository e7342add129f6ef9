/*
 * Wraps and escapes a tip only when Qt would guess rich text.
 */
#include "platform/app/plain_text.h"

#include <QTextDocument>

QString Plain_Tool_Tip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
