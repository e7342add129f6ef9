#pragma once
// The web map window: map tiles of a tile server (an XYZ address template) under the data,
// the address search, and the chooser of the internet map source.

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QLineEdit;
class QListWidget;
class QPushButton;

// -1 while the web map window is open.
extern std::int16_t WebMapOpen;

// Who else takes a place picked in the address search: the tracker's message terminal, which
// offers it as a stop while it composes one. The tracker implements it and the assembly
// installs it once; Picked_Place_Taker() throws when nothing is installed.
class PickedPlaceTaker {
 public:
  virtual ~PickedPlaceTaker() = default;
  virtual void Take_Place(const QString& place, double longitude, double latitude) = 0;
};
// Gives the one installed before, so that a test can put it back.
PickedPlaceTaker* Install_Picked_Place_Taker(PickedPlaceTaker* taker);
PickedPlaceTaker* Installed_Picked_Place_Taker();
PickedPlaceTaker& Picked_Place_Taker();

// Settings (section "Default"): the tile address with {z}, {x} and {y}, the search address
// (a Nominatim-style service, the query goes in "q"), and the name the requests go out under.
QString Web_Map_Tile_Template();
QString Web_Map_Search_Address();
QString Web_Map_User_Agent();
// Where the tiles are kept between sessions (the user's cache folder unless set).
void Set_Web_Map_Cache_Folder(const QString& folder);

// Web Mercator: the pixel of a position (WGS 84 degrees) at a zoom level, 256-pixel tiles.
double Mercator_X(double lon, int zoom);
double Mercator_Y(double lat, int zoom);
// The address of the search for a text: every value percent-encoded.
QString Search_Url(const QString& text);

// A tile server's answer as a tile: a picture of at most 1024 pixels a side, its size read
// from the header before anything is decoded. False for anything else.
bool Decode_Map_Tile(const QByteArray& bytes, QImage& tile);
struct AddressHit {
  QString name;
  double lat = 0, lon = 0;
};
// The search service's answer (a JSON array of places): the places with a position on the
// globe, their names cut at 200 characters.
std::vector<AddressHit> Parse_Address_Reply(const QByteArray& bytes);

class GoogleForm : public QWidget {
 public:
  explicit GoogleForm(QWidget* parent = nullptr);
  ~GoogleForm() override;
  // The view: centre (WGS 84 degrees) and zoom level 0..19.
  void centreOn(double lat, double lon, int zoom);
  double centreLat() const { return lat_; }
  double centreLon() const { return lon_; }
  int zoom() const { return zoom_; }
  // Draws tiles and data into the picture (the window paints the same).
  void paintInto(QImage& picture);
  // Tile requests made so far, by "z/x/y".
  const QHash<QString, int>& requests() const { return requests_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void closeEvent(QCloseEvent*) override;

 private:
  void ask(int z, int x, int y);
  QNetworkAccessManager* net_;
  QHash<QString, QImage> tiles_;
  QHash<QString, int> requests_;
  double lat_ = 0, lon_ = 0;
  int zoom_ = 2;
};

// The open web map window, or nullptr.
GoogleForm* Web_Map_Window();
// Opens (or raises) the web map over the view of the data.
void Show_GoogleForm();
// Rewrites the web map when it is open.
void GoogleMap_Reload();

class GoogleSearch : public QWidget {
 public:
  explicit GoogleSearch(QWidget* parent = nullptr);
  QLineEdit* Text1;      // the address
  QPushButton* Command1;  // search
  QListWidget* List1;     // places found; item data: name, latitude, longitude
  void search();
  // A place chosen: the web map centres on it and the terminal gets its coordinates.
  void pick(int row);

 private:
  QNetworkAccessManager* net_;
};
void Show_GoogleSearch();

// The chooser of the internet map source (sets InternetMapSource).
void Show_ConfInternet();
