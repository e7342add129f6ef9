// The web map and the address search against a tile and search server on the loopback.

#include "fixture.h"

#include <QBuffer>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QTcpServer>
#include <QTcpSocket>

#include "core/coordinates.h"
#include "images/webmap.h"
#include "platform/app/registry.h"
#include "settings/store.h"
#include "tracker/fmi/tracker2_fmi.h"
#include "support/wait_until.h"

namespace {

// Answers every GET with a tile picture, or with the search answer for /search.
class LoopbackServer : public QTcpServer {
 public:
  // Holds each request's target, query included, in the order in which the headers became
  // complete. Its size therefore counts the requests made, and a repeated entry is a tile asked
  // for twice.
  QStringList paths;
  QByteArray searchAnswer;
  LoopbackServer() {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          // A header may arrive in several pieces, so bytes gather per socket until the blank line
          // that ends it. A GET has no body, so that blank line is also the end of the request.
          buffer_[s] += s->readAll();
          if (!buffer_[s].contains("\r\n\r\n")) return;
          // The request line "GET /10/379/580.png HTTP/1.1" split at spaces has the target at
          // position 1.
          const QByteArray path = buffer_[s].split(' ').value(1);
          // The entry goes before the answer is written, since the socket deletes itself after
          // disconnecting and its pointer must not stay as a key.
          buffer_.remove(s);
          paths << QString::fromLatin1(path);
          QByteArray body, type = "image/png";
          if (path.startsWith("/search")) {
            body = searchAnswer;
            type = "application/json";
          } else {
            QImage tile(256, 256, QImage::Format_RGB32);
            // PNG keeps colours exactly, so a test can compare a drawn pixel with this green for
            // equality.
            tile.fill(qRgb(0, 200, 0));
            QBuffer b(&body);
            b.open(QIODevice::WriteOnly);
            tile.save(&b, "png");
          }
          // Every answer closes its connection, so one socket carries one request.
          // disconnectFromHost still sends the bytes waiting to be written before it closes.
          s->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body);
          s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    // Port 0 lets the system choose a free port. The fixture reads it back with serverPort() to
    // build the tile and search addresses.
    listen(QHostAddress::LocalHost, 0);
  }

 private:
  QHash<QTcpSocket*, QByteArray> buffer_;
};

// Points the web map and the address search at the loopback server, with settings and tile cache
// in temporary folders. The base SetUp must run first because it creates the application, which
// the server's sockets need.
class WebMap : public ImagesTest {
 protected:
  // Made after the application, so that its sockets join the event loop.
  std::unique_ptr<LoopbackServer> loopback;
  QTemporaryDir config, cache;
  PickedPlaceTaker* places = nullptr;  // the one before the terminal's
  void SetUp() override {
    ImagesTest::SetUp();
    // The call hands back the taker installed before, which TearDown puts in place again so that
    // later tests don't inherit this one.
    places = Install_Picked_Place_Taker(&Fmi_Place_Taker());
    loopback = std::make_unique<LoopbackServer>();
    LoopbackServer& server = *loopback;
    qputenv("QLR_CONFIG_DIR", config.path().toUtf8());
    registry::closeAll();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
    SaveSetting(settings::kApplication, "Default", "WebMapTiles", base + "/{z}/{x}/{y}.png");
    SaveSetting(settings::kApplication, "Default", "WebMapSearch", base + "/search");
    Set_Web_Map_Cache_Folder(cache.path());
    WaypointCount = PointCount = 0;
    Reset_Data_Arrays();
  }
  void TearDown() override {
    Install_Picked_Place_Taker(places);
    registry::closeAll();
    // The server goes while the application still exists, as its sockets belong to the event loop.
    loopback.reset();
    ImagesTest::TearDown();
  }
};

TEST_F(WebMap, EachTileIsAskedOnceAndAWaypointSitsOnItsPixel) {
  LoopbackServer& server = *loopback;
  WaypointCount = 1;
  Grow_Data_Arrays();
  // Waypoints count from 1, so the only one lies in slot 1, and the arrays are grown after
  // WaypointCount is set.
  WaypointLat[1] = -23.55, WaypointLon[1] = -46.63;
  GoogleForm map;
  EXPECT_EQ(WebMapOpen, -1);
  map.centreOn(-23.5, -46.6, 10);
  QImage picture(512, 512, QImage::Format_RGB32);
  map.paintInto(picture);
  const qsizetype asked = map.requests().size();
  // A 512 pixel square spans at least two tiles of 256 each way, hence four requests or more.
  ASSERT_GE(asked, 4);
  ASSERT_TRUE(Wait_Until([&] { return server.paths.size() >= asked; }));
  // The rounds let the replies come in and be drawn. Painting again while tiles are on their way
  // or already held must not ask for them again.
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    map.paintInto(picture);
  }
  EXPECT_EQ(server.paths.size(), asked);
  EXPECT_EQ(QSet<QString>(server.paths.begin(), server.paths.end()).size(), server.paths.size());
  // A world pixel divided by 256 is a tile number. At zoom 10 the world is 1024 tiles wide, so
  // longitude -46.6 gives 133.4 / 360 * 1024 = 379.4, column 379, and latitude -23.5 gives row
  // 580.
  EXPECT_TRUE(server.paths.contains(QStringLiteral("/10/%1/%2.png").arg(int(Mercator_X(-46.6, 10) / 256)).arg(int(Mercator_Y(-23.5, 10) / 256))));
  // Tiles drawn, and the waypoint on its Web Mercator pixel.
  EXPECT_EQ(picture.pixel(5, 5), qRgb(0, 200, 0));
  // The centre lies at pixel 256 of the picture, so its left edge is the centre's world pixel less
  // 256. The waypoint is 0.03 degrees west, about 21.8 pixels at this zoom, which puts x at 234; y
  // comes to 295 in the same way.
  const int x = int(std::floor(Mercator_X(-46.63, 10) - (Mercator_X(-46.6, 10) - 256)));
  const int y = int(std::floor(Mercator_Y(-23.55, 10) - (Mercator_Y(-23.5, 10) - 256)));
  EXPECT_EQ(picture.pixel(x, y), qRgb(255, 0, 0));
  // The mark must stay small: four pixels to the right of its middle the red has ended.
  EXPECT_NE(picture.pixel(x + 4, y), qRgb(255, 0, 0));
}

TEST(WebMapUrls, SearchTextIsPercentEncoded) {
  // An unescaped & would end the q parameter and cut the address short, so it must travel as %26.
  const QString url = Search_Url(QStringLiteral("Rua A & B"));
  EXPECT_TRUE(url.endsWith(QStringLiteral("q=Rua%20A%20%26%20B"))) << url.toStdString();
  EXPECT_TRUE(Search_Url(QStringLiteral("a=1?b#c/é")).endsWith(QStringLiteral("q=a%3D1%3Fb%23c%2F%C3%A9")));
  // The world is 256 pixels wide at zoom 0 and doubles with each step, so its middle is 128 at
  // zoom 0 and 256 at zoom 1.
  EXPECT_DOUBLE_EQ(Mercator_X(0, 0), 128);
  EXPECT_DOUBLE_EQ(Mercator_Y(0, 1), 256);
}

TEST_F(WebMap, APickCentresTheMapAndReachesTheTerminal) {
  LoopbackServer& server = *loopback;
  // Only the first place can be listed: the second has a latitude that is no number, and the third
  // lies beyond 90 degrees.
  server.searchAnswer = R"([{"display_name":"Rua A, Sao Paulo","lat":"-23.5","lon":"-46.6"},
                            {"display_name":"bad","lat":"x","lon":"1"},
                            {"display_name":"far","lat":"123","lon":"1"}])";
  // The terminal composing a stop takes the place.
  auto* terminal = new tracker2_fmi;
  terminal->ComposeMode = 2;
  Show_GoogleForm();
  ASSERT_NE(Web_Map_Window(), nullptr);
  GoogleSearch search;
  search.Text1->setText(QStringLiteral("Rua A & B"));
  search.search();
  ASSERT_TRUE(Wait_Until([&] { return search.List1->count() > 0; }));
  EXPECT_EQ(search.List1->count(), 1);
  const QStringList searches = server.paths.filter(QStringLiteral("/search"));
  ASSERT_EQ(searches.size(), 1);
  EXPECT_TRUE(searches[0].endsWith("q=Rua%20A%20%26%20B")) << searches[0].toStdString();
  // Picking moves the open map and also passes the place to the installed taker, which fills the
  // terminal's text boxes.
  search.pick(0);
  EXPECT_EQ(terminal->Text1->toPlainText(), "Rua A, Sao Paulo");
  double lat = 0, lon = 0;
  // The terminal holds the position as text, so it is parsed back and compared within 1e-5, while
  // the map's own centre must equal the picked value.
  ASSERT_TRUE(Parse_Coordinates(terminal->Text4->text(), terminal->Text2->text(), terminal->Text3->text(), lat, lon));
  EXPECT_NEAR(lat, -23.5, 1e-5);
  EXPECT_NEAR(lon, -46.6, 1e-5);
  EXPECT_EQ(Web_Map_Window()->zoom(), 17);
  EXPECT_DOUBLE_EQ(Web_Map_Window()->centreLat(), -23.5);
  Web_Map_Window()->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(WebMapOpen, 0);
  // Deleted by hand, not left to a scope, so that the count of open terminals can be checked
  // afterwards.
  delete terminal;
  EXPECT_EQ(FmiTerminalOpen, 0);
}

}  // namespace

// Answers from outside: a tile larger than a tile, or a place off the globe, is not taken.
TEST(WebMapReplies, TilesAndPlacesAreChecked) {
  auto png = [](int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
  };
  QImage tile;
  EXPECT_TRUE(Decode_Map_Tile(png(256, 256), tile));
  EXPECT_EQ(tile.size(), QSize(256, 256));
  // One pixel over 1024 in a single direction is enough for a refusal, however small the picture
  // is otherwise.
  EXPECT_FALSE(Decode_Map_Tile(png(1025, 10), tile));
  EXPECT_FALSE(Decode_Map_Tile(QByteArrayLiteral("<html>rate limited</html>"), tile));
  EXPECT_EQ(tile.size(), QSize(256, 256));  // the earlier tile is kept

  // The texts "nan" and "inf" can pass as numbers in a parser, so they test more than the syntax.
  // Latitude 90 and longitude -180 lie on the limits and are still accepted, which leaves A and D.
  const auto hits = Parse_Address_Reply(QByteArrayLiteral(
      R"([{"lat":"-23.5","lon":"-46.6","display_name":"A"},{"lat":"nan","lon":"1","display_name":"B"},)"
      R"({"lat":"1","lon":"inf","display_name":"C"},{"lat":"90","lon":"-180","display_name":"D"}])"));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].name, QStringLiteral("A"));
  EXPECT_EQ(hits[1].name, QStringLiteral("D"));
  EXPECT_TRUE(Parse_Address_Reply(QByteArrayLiteral("{not json")).empty());
}
