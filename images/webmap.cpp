/*
 * Draws web map tiles under the data and searches for addresses. Show_GoogleForm opens the one
 * window at the position and scale of the data view; painting it draws the tiles held in memory
 * and requests those that are lacking, and each reply that decodes triggers another paint. The
 * address search runs apart from it: a chosen hit recentres the web map if that is open and goes
 * on to the installed place taker. Positions in the data's datum are converted to WGS 84 before
 * they are projected. The tile, search and agent settings are read afresh for each request.
 */
#include "images/webmap.h"

#include "core/data.h"
#include "platform/installed.h"
#include "core/library.h"
#include "core/variables.h"
#include "platform/app/registry.h"
#include "settings/internet_sources.h"
#include "settings/store.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QImageReader>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cmath>

std::int16_t WebMapOpen = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTile = 256;
constexpr std::int16_t kWgs84 = 217;

// An empty or absent value is replaced by the default, which is also saved, so clearing a setting
// brings the default back at the next read.
QString setting(const char* key, const char* value) {
  const QString k = QString::fromLatin1(key);
  QString v = GetSetting(settings::kApplication, QStringLiteral("Default"), k, QString());
  if (v.isEmpty()) {
    v = QString::fromLatin1(value);
    SaveSetting(settings::kApplication, QStringLiteral("Default"), k, v);
  }
  return v;
}

QString& cacheFolder() {
  static QString f;
  return f;
}

QPointer<GoogleForm>& webWindow() {
  static QPointer<GoogleForm> w;
  return w;
}

// Only http and https addresses with a host go out.
bool safe(const QUrl& url) {
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

void toWgs84(double& lat, double& lon) {
  if (CurrentDatum == kWgs84) return;
  try {
    qlrlib::ConvDatum(&lat, &lon, CurrentDatum, kWgs84);
  } catch (const std::exception&) {
  }
}

}  // namespace

QString Web_Map_Tile_Template() { return setting("WebMapTiles", "https://tile.openstreetmap.org/{z}/{x}/{y}.png"); }
QString Web_Map_Search_Address() { return setting("WebMapSearch", "https://nominatim.openstreetmap.org/search"); }
QString Web_Map_User_Agent() { return setting("WebMapUserAgent", "Quillorant/1.0 (GPS data manager)"); }
void Set_Web_Map_Cache_Folder(const QString& folder) { cacheFolder() = folder; }

// The whole world is 256 * 2^zoom pixels wide: longitude 0 at zoom 1 is 0.5 * 512 = 256.
double Mercator_X(double lon, int zoom) { return (lon + 180.0) / 360.0 * std::ldexp(kTile, zoom); }
double Mercator_Y(double lat, int zoom) {
  // Beyond this latitude the projection would leave the square world map, and at a pole it runs to
  // infinity. The northern limit maps to row 0 and the equator at zoom 1 to row 256, rows growing
  // southward.
  lat = std::clamp(lat, -85.05112878, 85.05112878);
  const double r = lat * kPi / 180;
  return (1 - std::log(std::tan(r) + 1 / std::cos(r)) / kPi) / 2 * std::ldexp(kTile, zoom);
}

QString Search_Url(const QString& text) {
  QString base = Web_Map_Search_Address();
  // An address that already has a query is extended with &, so its own parameters are kept. The
  // text a&b goes out as a%26b.
  base += base.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
  // Every byte of the text but the unreserved ones is encoded, so it can neither end the value
  // nor add a parameter.
  return base + QStringLiteral("format=json&limit=10&q=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

GoogleForm::GoogleForm(QWidget* parent) : QWidget(parent), net_(new QNetworkAccessManager(this)) {
  setWindowTitle(QStringLiteral("Web Map"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Show_GoogleForm derives the zoom from this width before the window is first shown.
  resize(768, 512);
  QString folder = cacheFolder();
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tiles");
  auto* cache = new QNetworkDiskCache(net_);
  cache->setCacheDirectory(folder);
  net_->setCache(cache);
  WebMapOpen = -1;
}

GoogleForm::~GoogleForm() { WebMapOpen = 0; }

void GoogleForm::closeEvent(QCloseEvent* e) {
  // Deletion on close is deferred to the event loop, so the flag is cleared here and not only in
  // the destructor.
  WebMapOpen = 0;
  QWidget::closeEvent(e);
}

void GoogleForm::centreOn(double lat, double lon, int zoom) {
  lat_ = std::clamp(lat, -85.0, 85.0);
  lon_ = std::clamp(lon, -180.0, 180.0);
  zoom_ = std::clamp(zoom, 0, 19);
  update();
}

void GoogleForm::ask(int z, int x, int y) {
  const QString key = QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y);
  if (requests_.contains(key)) return;
  // The key is entered before anything is sent and is not taken out again: repaints come often,
  // and without it each would request the same tile once more. A tile that failed is therefore not
  // asked for again by this window.
  requests_[key] = 1;
  QString address = Web_Map_Tile_Template();
  address.replace(QLatin1String("{z}"), QString::number(z)).replace(QLatin1String("{x}"), QString::number(x)).replace(QLatin1String("{y}"), QString::number(y));
  const QUrl url(address);
  if (!safe(url)) return;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, Web_Map_User_Agent());
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
  QNetworkReply* reply = net_->get(request);
  // With this as context the handler is dropped if the window is destroyed first.
  connect(reply, &QNetworkReply::finished, this, [this, reply, key] {
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) return;
    QImage img;
    // Tiles are small: a larger answer is not a tile.
    if (Decode_Map_Tile(reply->read(4 << 20), img)) {
      tiles_[key] = img;
      update();
    }
  });
}

void GoogleForm::paintInto(QImage& picture) {
  QPainter p(&picture);
  p.fillRect(picture.rect(), QColor(230, 230, 230));
  const double cx = Mercator_X(lon_, zoom_), cy = Mercator_Y(lat_, zoom_);
  const double left = cx - picture.width() / 2.0, top = cy - picture.height() / 2.0;
  const int n = 1 << zoom_;
  // floor and not truncation, since left and top can be negative: -100 / 256 has to start at tile
  // -1, or a strip at the edge would stay empty.
  for (int ty = int(std::floor(top / kTile)); ty * kTile < top + picture.height(); ++ty)
    for (int tx = int(std::floor(left / kTile)); tx * kTile < left + picture.width(); ++tx) {
      if (ty < 0 || ty >= n) continue;
      // Columns wrap around the world, as -1 becomes 3 at zoom 2, where n = 4; rows beyond the top
      // or bottom of the map do not exist and were skipped above.
      const int wx = ((tx % n) + n) % n;
      const QString key = QStringLiteral("%1/%2/%3").arg(zoom_).arg(wx).arg(ty);
      auto it = tiles_.find(key);
      if (it != tiles_.end())
        p.drawImage(QRectF(tx * kTile - left, ty * kTile - top, kTile, kTile), *it);
      else
        ask(zoom_, wx, ty);
    }
  // The data over the tiles.
  auto at = [&](double lat, double lon) {
    toWgs84(lat, lon);
    return QPointF(Mercator_X(lon, zoom_) - left, Mercator_Y(lat, zoom_) - top);
  };
  p.setPen(QPen(Qt::blue, 2));
  // Only neighbours with the same owner are joined, which keeps separate lines apart. The arrays
  // count from 1, so the first pair is 1 and 2.
  for (std::int32_t i = 2; i <= PointCount; ++i)
    if (PointOwner[size_t(i)] == PointOwner[size_t(i - 1)])
      p.drawLine(at(PointLat[size_t(i - 1)], PointLon[size_t(i - 1)]), at(PointLat[size_t(i)], PointLon[size_t(i)]));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::red);
  for (std::int32_t w = 1; w <= WaypointCount; ++w) {
    if (WaypointLat[size_t(w)] == -9999 || WaypointLon[size_t(w)] == -9999) continue;
    const QPointF c = at(WaypointLat[size_t(w)], WaypointLon[size_t(w)]);
    // Five pixels a side around the point's pixel: x = 100.7 covers 98 to 102.
    p.drawRect(QRectF(std::floor(c.x()) - 2, std::floor(c.y()) - 2, 5, 5));
  }
}

void GoogleForm::paintEvent(QPaintEvent*) {
  QImage picture(size(), QImage::Format_RGB32);
  paintInto(picture);
  QPainter(this).drawImage(0, 0, picture);
}

bool Decode_Map_Tile(const QByteArray& bytes, QImage& tile) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  // A format that does not state its size in advance gives an invalid one and is refused.
  if (!size.isValid() || size.width() > 1024 || size.height() > 1024) return false;
  QImage img;
  // The decoded size is checked again, as it need not match the header; tile is assigned only on
  // success.
  if (!reader.read(&img) || img.width() > 1024 || img.height() > 1024) return false;
  tile = img;
  return true;
}

std::vector<AddressHit> Parse_Address_Reply(const QByteArray& bytes) {
  std::vector<AddressHit> hits;
  const QJsonArray places = QJsonDocument::fromJson(bytes).array();
  for (const QJsonValue& v : places) {
    const QJsonObject o = v.toObject();
    bool okLat = false, okLon = false;
    const double lat = o.value(QStringLiteral("lat")).toString().toDouble(&okLat);
    const double lon = o.value(QStringLiteral("lon")).toString().toDouble(&okLon);
    if (!okLat || !okLon || !(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 180)) continue;
    hits.push_back({o.value(QStringLiteral("display_name")).toString().left(200), lat, lon});
  }
  return hits;
}

GoogleForm* Web_Map_Window() { return webWindow().data(); }

void Show_GoogleForm() {
  if (!webWindow()) webWindow() = new GoogleForm;
  GoogleForm* w = webWindow();
  double lat = (double(ViewLatMin) + ViewLatMax) / 2, lon = (double(ViewLonMin) + ViewLonMax) / 2;
  toWgs84(lat, lon);
  // The minimum span keeps an empty view from dividing by zero. floor then picks the largest whole
  // zoom at which the span still fits the width: 90 degrees over 768 pixels gives log2(4 * 3) =
  // 3.58, hence 3, where 90 degrees take 512 pixels.
  const double span = std::max(1e-6, double(ViewLonMax) - ViewLonMin);
  const int zoom = int(std::clamp(std::floor(std::log2(360.0 / span * w->width() / kTile)), 0.0, 19.0));
  w->centreOn(lat, lon, zoom);
  w->show();
  w->raise();
}

void GoogleMap_Reload() {
  if (WebMapOpen && webWindow()) webWindow()->update();
}

GoogleSearch::GoogleSearch(QWidget* parent) : QWidget(parent), net_(new QNetworkAccessManager(this)) {
  setWindowTitle(QStringLiteral("Address Search"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  Text1 = new QLineEdit(this);
  Command1 = new QPushButton(QStringLiteral("Search"), this);
  List1 = new QListWidget(this);
  layout->addWidget(Text1);
  layout->addWidget(Command1);
  layout->addWidget(List1);
  connect(Command1, &QPushButton::clicked, this, [this] { search(); });
  connect(Text1, &QLineEdit::returnPressed, this, [this] { search(); });
  connect(List1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { pick(List1->row(item)); });
}

void GoogleSearch::search() {
  const QString text = Text1->text().trimmed();
  if (text.isEmpty()) return;
  // StrictMode makes a malformed search address invalid, and then nothing is sent.
  const QUrl url(Search_Url(text), QUrl::StrictMode);
  if (!safe(url)) return;
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, Web_Map_User_Agent());
  QNetworkReply* reply = net_->get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    // The list is cleared even when the reply is an error, so hits for an earlier text do not
    // remain.
    List1->clear();
    if (reply->error() != QNetworkReply::NoError) return;
    for (const AddressHit& hit : Parse_Address_Reply(reply->read(4 << 20))) {
      auto* item = new QListWidgetItem(hit.name, List1);
      item->setData(Qt::UserRole, hit.lat);
      item->setData(Qt::UserRole + 1, hit.lon);
    }
  });
}

void GoogleSearch::pick(int row) {
  QListWidgetItem* item = List1->item(row);
  if (!item) return;
  const double lat = item->data(Qt::UserRole).toDouble(), lon = item->data(Qt::UserRole + 1).toDouble();
  if (WebMapOpen && webWindow()) webWindow()->centreOn(lat, lon, 17);
  // The taker is told even when no web map is open, and it takes longitude before latitude, the
  // reverse of centreOn.
  Picked_Place_Taker().Take_Place(item->text(), lon, lat);
}

PickedPlaceTaker* Install_Picked_Place_Taker(PickedPlaceTaker* taker) { return Installed<PickedPlaceTaker>::Install(taker); }
PickedPlaceTaker* Installed_Picked_Place_Taker() { return Installed<PickedPlaceTaker>::Get(); }
PickedPlaceTaker& Picked_Place_Taker() { return Installed<PickedPlaceTaker>::Required("picked place taker"); }

void Show_GoogleSearch() {
  // As a child of the web map the search window is deleted with it, and the Window flag below
  // keeps it from being embedded there. With no web map open it stands alone.
  auto* s = new GoogleSearch(Web_Map_Window());
  s->setWindowFlag(Qt::Window);
  s->show();
}

void Show_ConfInternet() {
  QDialog d;
  d.setWindowTitle(QStringLiteral("Select Map Provider"));
  auto* layout = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  layout->addWidget(list);
  for (const InternetSource& s : Read_Internet_Sources()) {
    auto* item = new QListWidgetItem(s.name, list);
    item->setData(Qt::UserRole, int(s.id));
    if (s.id == InternetMapSource) list->setCurrentItem(item);
  }
  // Activating an entry both sets the source and closes the window; closing it any other way
  // leaves the source unchanged.
  QObject::connect(list, &QListWidget::itemActivated, &d, [&d](QListWidgetItem* item) {
    InternetMapSource = std::int16_t(item->data(Qt::UserRole).toInt());
    d.accept();
  });
  d.exec();
}
