#include "platform/http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

bool Is_Web_Address(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QNetworkReply* Http_Get(QNetworkAccessManager& manager, const QUrl& url) {
  if (!Is_Web_Address(url)) return nullptr;
  QNetworkRequest request(url);
  request.setRawHeader("Accept", "text/html");
  // Redirects may not leave https for http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  return manager.get(request);
}
