#pragma once
// Plain web requests: http and https only, certificates always checked (errors are never
// ignored). Anything else is refused before a connection is made.

#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

bool Is_Web_Address(const QUrl& url);
// nullptr when url is no http or https address.
QNetworkReply* Http_Get(QNetworkAccessManager& manager, const QUrl& url);
