// Turning a map image, and the two-point calibration window `map`.

#include "core/windows.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "platform/vb.h"
#include "core/dialog_slots.h"
#include "images/images.h"
#include "images/map_adjust.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/app/picture.h"
#include "platform/atomic_file.h"
#include "render/map_view.h"
#include "core/variables.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace {

// Turns a map image in two stages and calibrates one from two reference points.
// Start_Image_Rotation picks the image and a starting angle, saves the undo and leaves both in the
// shared Dialog values; Rotate_Image takes the image from DialogValue, rewrites its working file
// and fits its box anew. Calibrate_Image_Point runs once per point and holds the first in
// ImageCalibration until the second gives a scale. Boxes are kept as west and north edges plus
// width and height in degrees.
constexpr double kPi = 3.14159265358979323846;
size_t at(int i) { return size_t(i); }
bool valid(int i) { return i >= 1 && i <= ImageCount && at(i) < ImagePicture.size(); }
// The floor of 0.01 keeps Rotate_Image's division by this factor finite near the poles.
double cosLat(double lat) { return std::max(0.01, std::cos(lat * kPi / 180)); }

QByteArray formatOf(const QString& path) {
  const QByteArray f = QImageReader(path).format();
  if (f == "jpeg" || f == "jpg") return "jpg";
  if (f == "tif" || f == "tiff") return "tiff";
  if (f == "bmp" || f == "png") return f;
  return "png";
}

bool inside(int i, double lon, double lat) {
  const double w = ImageWest[at(i)], n = ImageNorth[at(i)];
  return lon >= w && lon <= w + ImageWidth[at(i)] && lat <= n && lat >= n - ImageHeight[at(i)];
}

}  // namespace

void Start_Image_Rotation(bool fromLine) {
  int image = 0;
  float angle = 0;
  if (fromLine) {
    if (!ShowMapImages) return;
    const ImageToolLine& l = Image_Tool_Line();
    for (int i = ImageCount; i >= 1 && !image; --i)
      if (valid(i) && inside(i, l.startLon, l.startLat) && inside(i, l.endLon, l.endLat)) image = i;
    if (!image) {
      Show_Message(87, QString());
      return;
    }
    // Longitude is shortened to its length on the ground, so that the angle is the one seen there.
    // The line is then brought to the nearest axis: 80 degrees gives 80 - 90 = -10, which stands
    // it upright, and 30 stays 30, which lays it level.
    const double dx = (l.endLon - l.startLon) * cosLat((l.startLat + l.endLat) / 2), dy = l.endLat - l.startLat;
    const double a = std::atan2(dy, dx) * 180 / kPi;
    angle = float(a - 90 * std::round(a / 90));
  } else {
    image = CurrentImage;
    if (!valid(image)) return;
  }
  Save_Image_Undo(3, std::int16_t(image));
  DialogReal[0] = 2;
  DialogValue = image;
  DialogSingle = angle;
  Show_Form(Form::rotate, Show::Modeless);
}

void Rotate_Image(float angle) {
  const int i = DialogValue;
  if (!valid(i)) return;
  const QString work = Image_Working_Copy(i);
  // While the undo still belongs to this image, each turn starts from the backup and the saved
  // box, so angles replace one another: 10 and then 15 leaves the image at 15, not 25, and the
  // picture is not resampled twice.
  const bool fromBackup = UndoState == 5 && UndoImageKind == 3 && UndoImageIndex == i && QFile::exists(Image_Backup_Name());
  const QString source = fromBackup ? Image_Backup_Name() : work;
  if (Is_Metafile_Picture(source)) {
    Show_Message(89, QString());
    return;
  }
  const QImage original = Load_Picture(source);
  if (original.isNull()) {
    Show_Message(90, QString());
    return;
  }
  QImage turned;
  const double a = std::fmod(double(angle), 360.0);
  // Quarter turns only move pixels, so they skip the smoothing and the white ground that other
  // angles need for their empty corners.
  if (std::fmod(std::fabs(a), 90.0) == 0) {
    turned = original.transformed(QTransform().rotate(a));
  } else {
    const QImage t = original.convertToFormat(QImage::Format_ARGB32).transformed(QTransform().rotate(a), Qt::SmoothTransformation);
    turned = QImage(t.size(), QImage::Format_RGB32);
    turned.fill(Qt::white);
    QPainter(&turned).drawImage(0, 0, t);
  }
  // Encoding goes to memory and the file is written before the arrays change, so a failure here
  // leaves the picture in use and its box as they were.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (turned.isNull() || !turned.save(&buffer, formatOf(source).constData()) || !Write_File_Atomically(work, encoded, nullptr, OldFile::Drop)) {
    Show_Message(90, QString());
    return;
  }
  double west = fromBackup ? UndoImageWest : ImageWest[at(i)], north = fromBackup ? UndoImageNorth : ImageNorth[at(i)];
  double w = fromBackup ? UndoImageWidth : ImageWidth[at(i)], h = fromBackup ? UndoImageHeight : ImageHeight[at(i)];
  // The box keeps its centre, and its sides are turned in ground units, with longitude scaled by
  // k. At latitude 60 a box 2 wide and 1 high is square on the ground (wm = 1), so a turn by 90
  // gives nh = 1 and a width of 1 / 0.5 = 2 again.
  const double cy = north - h / 2, cx = west + w / 2, k = cosLat(cy);
  const double r = a * kPi / 180, wm = w * k;
  const double nwm = std::fabs(wm * std::cos(r)) + std::fabs(h * std::sin(r)), nh = std::fabs(wm * std::sin(r)) + std::fabs(h * std::cos(r));
  ImageWidth[at(i)] = float(nwm / k);
  ImageHeight[at(i)] = float(nh);
  ImageWest[at(i)] = float(cx - nwm / k / 2);
  ImageNorth[at(i)] = float(cy + nh / 2);
  ImagePicture[at(i)] = turned;
  render::Map_View().Redraw(render::RedrawKind::Full);
}

map::map(double latitude, double longitude, QWidget* parent) : QDialog(parent) {
  setWindowTitle(UI_Text(628));
  auto* form = new QFormLayout(this);
  Text1 = new QLineEdit(QString::number(latitude, 'f', 6), this);
  Text2 = new QLineEdit(QString::number(longitude, 'f', 6), this);
  form->addRow(UI_Text(29).isEmpty() ? QStringLiteral("Latitude") : UI_Text(29), Text1);
  form->addRow(UI_Text(28).isEmpty() ? QStringLiteral("Longitude") : UI_Text(28), Text2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void Calibrate_Image_Point() {
  const int i = CurrentImage;
  if (!valid(i)) return;
  const double lat = DialogReal[0], lon = DialogReal[1];
  map window(lat, lon);
  const bool ok = Current_Dialogs().Modal_Window(window) == QDialog::Accepted;
  if (!ok) {
    DialogReal = {999, 999};
    return;
  }
  const double trueLat = vb::Val(window.Text1->text()), trueLon = vb::Val(window.Text2->text());
  const QImage& p = ImagePicture[at(i)];
  const double px = (lon - ImageWest[at(i)]) / ImageWidth[at(i)] * p.width();
  const double py = (ImageNorth[at(i)] - lat) / ImageHeight[at(i)] * p.height();
  if (CalibrationImage != i) {
    ImageCalibration = {float(px), float(py), float(trueLat), float(trueLon), 0, 0, 0, 0};
    CalibrationImage = std::int16_t(i);
    return;
  }
  const double px1 = ImageCalibration[0], py1 = ImageCalibration[1], lat1 = ImageCalibration[2], lon1 = ImageCalibration[3];
  // The stored point is dropped before the pair is checked, so a rejected pair means giving both
  // points again.
  CalibrationImage = 0;
  ImageCalibration.fill(0);
  // Degrees per pixel; rows count downward, hence the reversed latitudes. Pixels 100 and 300 at
  // longitudes 10 and 12 give sx = 0.01 and a west edge of 10 - 100 * 0.01 = 9. Two points in the
  // same column or row make a quotient infinite or NaN, which the next check rejects.
  const double sx = (trueLon - lon1) / (px - px1), sy = (lat1 - trueLat) / (py - py1);
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0 || sy <= 0) {
    Show_Message(94, QString());
    return;
  }
  Save_Image_Undo(4, std::int16_t(i));
  ImageWest[at(i)] = float(lon1 - px1 * sx);
  ImageNorth[at(i)] = float(lat1 + py1 * sy);
  ImageWidth[at(i)] = float(sx * p.width());
  ImageHeight[at(i)] = float(sy * p.height());
  render::Map_View().Redraw(render::RedrawKind::Full);
}
