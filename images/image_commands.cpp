// The commands on the map images: insert, remove, order, replace, save, aspect, crop,
// rotation and the two-point calibration. Each takes the image undo before it changes anything.

#include "core/data.h"
#include "core/file_filters.h"
#include "core/program_state.h"
#include "core/plane.h"
#include "core/undo.h"
#include "core/main_window.h"
#include "core/dialog_slots.h"
#include "formats/common/background_image.h"
#include "images/images.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"
#include "platform/app/picture.h"
#include "platform/atomic_file.h"
#include "render/map_view.h"
#include "core/variables.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <cmath>

// The one shared line of the image tools; Crop_Image takes its two ends as opposite corners of the
// cut.
ImageToolLine& Image_Tool_Line() {
  static ImageToolLine line;
  return line;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

size_t at(int i) { return size_t(i); }
// Images are numbered from 1, so the 0 in CurrentImage that stands for no selection fails here.
// The array size is tested too, since the count alone does not prove that the slot exists.
bool valid(int i) { return i >= 1 && i <= ImageCount && at(i) < ImagePicture.size(); }


// Switches the display of the images along with the tools: -1 is shown, 0 hidden.
void enableTools(bool on) {
  Main_Window().Enable_Image_Tools(on);
  ShowMapImages = on ? -1 : 0;
}

void moveFile(const QString& from, const QString& to) {
  QFile::remove(to);
  QFile::rename(from, to);
}

// Copies the values in memory only. The caller has to move the working copy as well, or slot and
// file would disagree.
void copySlot(int to, int from) {
  ImageWest[at(to)] = ImageWest[at(from)];
  ImageNorth[at(to)] = ImageNorth[at(from)];
  ImageWidth[at(to)] = ImageWidth[at(from)];
  ImageHeight[at(to)] = ImageHeight[at(from)];
  ImagePicture[at(to)] = ImagePicture[at(from)];
  ImageFileName[at(to)] = ImageFileName[at(from)];
}

// Image i moves to position j, the others close up; the working copies follow.
void moveImage(int i, int j) {
  const QString parked = TempMapPath + QStringLiteral("_move.tmp");
  // The slot after the last image holds image i while the others shift, and its file waits under a
  // temporary name.
  const int last = ImageCount + 1;
  Grow_Image_Arrays_To(last);
  copySlot(last, i);
  moveFile(Image_Working_Copy(i), parked);
  // The shift starts at the slot just vacated, so nothing is overwritten before it is copied.
  // Moving 1 to 3 copies 2 to 1 and 3 to 2, then the parked image goes to 3; the other branch is
  // the mirror case.
  if (i < j)
    for (int n = i; n < j; ++n) { copySlot(n, n + 1); moveFile(Image_Working_Copy(n + 1), Image_Working_Copy(n)); }
  else
    for (int n = i; n > j; --n) { copySlot(n, n - 1); moveFile(Image_Working_Copy(n - 1), Image_Working_Copy(n)); }
  copySlot(j, last);
  // Clears the spare slot, which lies beyond the count and would otherwise keep hold of the
  // picture.
  ImagePicture[at(last)] = QImage();
  moveFile(parked, Image_Working_Copy(j));
}

// The picture's format by its bytes, for saving it again in the same one.
QByteArray formatOf(const QString& path) {
  // The reader looks at the file itself, as a working copy's name need not tell its format. GIF
  // and unknown formats become PNG.
  QImageReader r(path);
  QByteArray f = r.format();
  if (f == "jpeg" || f == "jpg") return "jpg";
  if (f == "tif" || f == "tiff") return "tiff";
  if (f == "bmp" || f == "png" || f == "gif") return f == "gif" ? QByteArray("png") : f;
  return "png";
}

// Encoded first, then written whole: a failed write keeps the working copy there was.
bool storeWorkingCopy(int i, const QImage& picture, const QByteArray& format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  return picture.save(&buffer, format.constData()) && Write_File_Atomically(Image_Working_Copy(i), bytes, nullptr, OldFile::Drop);
}

// A degree of longitude shrinks with the cosine of the latitude: at 60 it is half as long as at
// the equator. The floor of 0.01 keeps heights and ratios from falling to zero at the poles.
double cosLat(double lat) { return std::max(0.01, std::cos(lat * kPi / 180)); }

// A box over the current view with the picture's proportions.
void boxOverView(const QImage& picture, double& west, double& north, double& east, double& south) {
  const double cx = (double(ViewLonMin) + ViewLonMax) / 2, cy = (double(ViewLatMin) + ViewLatMax) / 2;
  // The box takes half the view's width, and its height follows from the pixels. In a view of 10
  // by 10 degrees centred on the equator, a 200 by 100 picture gets 5 by 2.5. A 100 by 400 one
  // would be 20 high, over the limit of 8, so both sides shrink by 0.4 to 2 by 8.
  double w = (double(ViewLonMax) - ViewLonMin) / 2;
  double h = w * cosLat(cy) * picture.height() / std::max(1, picture.width());
  const double maxH = (double(ViewLatMax) - ViewLatMin) * 0.8;
  if (h > maxH && h > 0) { w *= maxH / h; h = maxH; }
  west = cx - w / 2, east = cx + w / 2, north = cy + h / 2, south = cy - h / 2;
}

bool addPicture(const QString& path, const QImage& picture) {
  double west, north, east, south;
  boxOverView(picture, west, north, east, south);
  // The undo comes before the count changes; a failed add restores the count and discards that
  // undo.
  Save_Image_Undo(1, 0);
  ImageCount = std::int16_t(ImageCount + 1);
  Grow_Image_Arrays();
  if (!Add_Background_Image(west, north, east, south, path, QString(), true)) {
    ImageCount = std::int16_t(ImageCount - 1);
    Clear_Undo();
    return false;
  }
  if (ImageCount == 1) enableTools(true);
  ShowMapImages = -1;
  CurrentImage = ImageCount;
  return true;
}

QString askPicture(const QString& title) {
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Open;
  request.title = title;
  request.folder = OpenFolder;
  request.filter = Get_File_Filter(6);
  request.fileMustExist = true;
  const FileDialogResult r = Current_Dialogs().File_Dialog(request);
  // An empty string stands for a cancelled dialog, which the callers take as nothing to do.
  return r.accepted && !r.files.isEmpty() ? r.files.first() : QString();
}

}  // namespace

void Insert_Map_Image(bool fromFile) {
  if (fromFile) {
    const QString path = askPicture(UI_Text(206));
    if (path.isEmpty()) return;
    const Map_Picture picture = Load_Picture(path);
    if (picture.isNull() || !addPicture(path, picture)) {
      Show_Message(90, QString());
      return;
    }
  } else {
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull()) return;
    // addPicture works from a path, so the clipboard picture is written to a scratch file first.
    // It is deleted on success and on failure alike.
    const QString scratch = TempMapPath + QStringLiteral("_clipboard.png");
    if (!picture.save(scratch, "png") || !addPicture(scratch, picture)) {
      QFile::remove(scratch);
      return;
    }
    QFile::remove(scratch);
  }
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void Remove_Image() {
  // Kept in a local because CurrentImage is reset before the last use of the number.
  const int i = CurrentImage;
  if (!valid(i)) return;
  Save_Image_Undo(2, std::int16_t(i));
  // Rising order, so each slot is read before the next step overwrites it; the working copies move
  // along with the values.
  for (int n = i; n < ImageCount; ++n) {
    copySlot(n, n + 1);
    moveFile(Image_Working_Copy(n + 1), Image_Working_Copy(n));
  }
  ImagePicture[at(ImageCount)] = QImage();
  ImageCount = std::int16_t(ImageCount - 1);
  CurrentImage = 0;
  if (CalibrationImage == i) CalibrationImage = 0;
  // With the last image gone, the tools, the modify mode and the calibration points have nothing
  // left to refer to.
  if (ImageCount == 0) {
    enableTools(false);
    ImageCalibration.fill(0);
    ImageModifyMode = 0;
    CalibrationImage = 0;
  }
}

// The order of the images has no undo of its own: an older snapshot would no longer match.
void Bring_Image_To_Front() {
  // An image already at the end returns before the undo is cleared, so a command without effect
  // costs nothing.
  if (!valid(CurrentImage) || CurrentImage == ImageCount) return;
  Clear_Undo();
  moveImage(CurrentImage, ImageCount);
  CurrentImage = ImageCount;
}

void Send_Image_To_Back() {
  // Position 1 is the back and position ImageCount the front.
  if (!valid(CurrentImage) || CurrentImage == 1) return;
  Clear_Undo();
  moveImage(CurrentImage, 1);
  CurrentImage = 1;
}

void Replace_Image() {
  const int i = CurrentImage;
  if (!valid(i)) return;
  const QString path = askPicture(UI_Text(242));
  if (path.isEmpty()) return;
  const Map_Picture picture = Load_Picture(path);
  if (picture.isNull()) {
    Show_Message(90, QString());
    return;
  }
  // Taken before the working copy is overwritten. If the new file can't be read or written, this
  // undo puts the image back and is then cleared, so that no step remains for a change that did
  // not happen.
  Save_Image_Undo(3, std::int16_t(i));
  const QString work = Image_Working_Copy(i);
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly) || !Write_File_Atomically(work, source.readAll(), nullptr, OldFile::Drop)) {
    Undo_Last_Edit();
    Clear_Undo();
    Show_Message(90, QString());
    return;
  }
  ImagePicture[at(i)] = picture;
  // The stored text is a comment, a zero character and the file name. The comment survives the
  // replacement; text without the separator is a bare file name and is dropped. The image keeps
  // its position and size.
  const QString comment = ImageFileName[at(i)].section(QChar(0), 0, 0);
  ImageFileName[at(i)] = (ImageFileName[at(i)].contains(QChar(0)) ? comment : QString()) + QChar(0) + QFileInfo(path).fileName();
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void Save_Image_As() {
  const int i = CurrentImage;
  if (!valid(i)) return;
  const bool metafile = ImagePicture[at(i)].kind() == Map_Picture::Metafile;
  bool enhanced = false;
  if (metafile) {
    QFile head(Image_Working_Copy(i));
    // An enhanced metafile carries " EMF" at byte 40 of its header; without it the metafile is
    // treated as a WMF. The answer selects the dialog filter and the default extension.
    enhanced = head.open(QIODevice::ReadOnly) && head.read(44).mid(40, 4) == " EMF";
  }
  FileDialogRequest request;
  request.mode = FileDialogRequest::Mode::Save;
  request.filter = Get_File_Filter(metafile ? (enhanced ? 11 : 10) : 7);
  request.folder = SaveFolder;
  request.fileName = ImageFileName[at(i)].section(QChar(0), -1);
  request.overwritePrompt = true;
  const FileDialogResult r = Current_Dialogs().File_Dialog(request);
  if (!r.accepted || r.files.isEmpty()) return;
  QString path = r.files.first();
  if (metafile) {
    // A metafile is saved as it came: the working copy's own bytes.
    if (QFileInfo(path).suffix().isEmpty()) path += enhanced ? QStringLiteral(".emf") : QStringLiteral(".wmf");
    QFile copy(Image_Working_Copy(i));
    QString error;
    if (!copy.open(QIODevice::ReadOnly) || !Write_File_Atomically(path, copy.readAll(), &error)) {
      // The error text is empty when the working copy could not be opened, so a general message
      // stands in for it.
      Msg_Box(error.isEmpty() ? UI_Text(1045) : error, 48, QString());
      return;
    }
    SaveFolder = QFileInfo(path).path() + QLatin1Char('/');
    return;
  }
  // In the order of the dialog's filters, counted from 1: filter 4 gives "tiff". Used when the
  // typed name has no extension; otherwise the extension decides.
  static const char* const kFormats[] = {"gif", "jpg", "bmp", "tiff", "pcx", "png"};
  QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  if (format.isEmpty() && r.filterIndex >= 1 && r.filterIndex <= 6) {
    format = kFormats[r.filterIndex - 1];
    path += QLatin1Char('.') + QString::fromLatin1(format);
  }
  if (format == "tif") format = "tiff";
  if (format == "jpeg") format = "jpg";
  // GIF and PCX have no writer here: those pictures are saved as PNG beside the name.
  if (format == "gif" || format == "pcx" || format.isEmpty()) {
    format = "png";
    path = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".png");
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QString error;
  // The picture is encoded in memory first, so a format that can't be written leaves the target
  // file untouched.
  if (!ImagePicture[at(i)].save(&buffer, format.constData()) || !Write_File_Atomically(path, bytes, &error)) {
    Msg_Box(error.isEmpty() ? UI_Text(1045) : error, 48, QString());
    return;
  }
  // Remembered after a successful save only, with the closing slash.
  SaveFolder = QFileInfo(path).path() + QLatin1Char('/');
}

void Restore_Image_Aspect_Ratio(std::int16_t& index) {
  // An index of 0 means the current image.
  const int i = index ? index : CurrentImage;
  if (!valid(i)) return;
  const QImage& p = ImagePicture[at(i)];
  if (p.isNull() || p.width() < 1) return;
  const double w = ImageWidth[at(i)];
  // Width and top edge stay; the height is worked out at the latitude of the present middle. A box
  // 4 degrees wide around latitude 60 with a 200 by 100 picture becomes 4 * 0.5 * 100 / 200 = 1
  // degree high.
  const double mid = ImageNorth[at(i)] - ImageHeight[at(i)] / 2.0;
  ImageHeight[at(i)] = float(w * cosLat(mid) * p.height() / p.width());
  render::Map_View().Redraw(render::RedrawKind::Full);
}

void Crop_Image() {
  if (!ShowMapImages) return;
  // The line may have been drawn in any direction, so the edges are sorted first.
  const ImageToolLine& l = Image_Tool_Line();
  const double west = std::min(l.startLon, l.endLon), east = std::max(l.startLon, l.endLon);
  const double south = std::min(l.startLat, l.endLat), north = std::max(l.startLat, l.endLat);
  // A line too short to mean a box is ignored: in a view 50 degrees high and 70 wide, anything
  // under one degree either way.
  if (north - south < (double(ViewLatMax) - ViewLatMin) / 50 || east - west < (double(ViewLonMax) - ViewLonMin) / 70) return;
  std::vector<int> under;
  for (int i = 1; i <= ImageCount; ++i) {
    if (!valid(i)) break;
    const double iw = ImageWest[at(i)], in = ImageNorth[at(i)], ie = iw + ImageWidth[at(i)], is = in - ImageHeight[at(i)];
    // Strict comparisons: an image that merely touches the box is not cut.
    if (west < ie && east > iw && south < in && north > is) under.push_back(i);
  }
  if (under.empty()) {
    Show_Message(88, QString());
    return;
  }
  // A vector picture has no pixels to cut.
  const auto vector = std::remove_if(under.begin(), under.end(), [](int i) { return ImagePicture[at(i)].kind() == Map_Picture::Metafile; });
  // The user is told about the vector pictures, and the remaining images are still cut.
  if (vector != under.end()) {
    under.erase(vector, under.end());
    Show_Message(89, QString());
    if (under.empty()) return;
  }
  // One level of undo holds one picture: with several images cut, none can be undone.
  if (under.size() == 1) Save_Image_Undo(3, std::int16_t(under[0]));
  else Clear_Undo();
  for (int i : under) {
    // A copy of the picture is held because its old size is still needed after the slot has
    // received the cut one.
    const QImage p = ImagePicture[at(i)];
    const double iw = ImageWest[at(i)], in = ImageNorth[at(i)], w = ImageWidth[at(i)], h = ImageHeight[at(i)];
    const double cw = std::max(west, iw), ce = std::min(east, iw + w), cn = std::min(north, in), cs = std::max(south, in - h);
    // Rounds outwards to whole pixels and keeps at least one column. For an image from 10 to 20
    // degrees, 100 pixels wide, a cut from 12.34 to 15.01 takes columns 23 up to but not including
    // 51.
    const int x0 = std::clamp(int(std::floor((cw - iw) / w * p.width())), 0, p.width() - 1);
    const int x1 = std::clamp(int(std::ceil((ce - iw) / w * p.width())), x0 + 1, p.width());
    // Rows count down from the north edge, hence the distance from the top.
    const int y0 = std::clamp(int(std::floor((in - cn) / h * p.height())), 0, p.height() - 1);
    const int y1 = std::clamp(int(std::ceil((in - cs) / h * p.height())), y0 + 1, p.height());
    const QImage cut = p.copy(x0, y0, x1 - x0, y1 - y0);
    // A failure leaves this image as it was, and the loop goes on with the next one.
    if (cut.isNull() || !storeWorkingCopy(i, cut, formatOf(Image_Working_Copy(i)))) {
      Show_Message(91, QString());
      continue;
    }
    ImagePicture[at(i)] = cut;
    // The new box follows the pixels really cut, not the line drawn; otherwise the picture would
    // shift on the map. In the example above, west becomes 12.3 and the width 2.8.
    ImageWest[at(i)] = float(iw + w * x0 / p.width());
    ImageNorth[at(i)] = float(in - h * y0 / p.height());
    ImageWidth[at(i)] = float(w * (x1 - x0) / p.width());
    ImageHeight[at(i)] = float(h * (y1 - y0) / p.height());
  }
  render::Map_View().Redraw(render::RedrawKind::Full);
}
