#pragma once
// Where the copy of a map image goes beside a saved file (the text file's images, a KML
// file's overlays). It takes the plain name the data give it unless a file of that name
// holds something else: a file that is not that image is never replaced, and the copy takes
// the first free name "stem_2.ext", "stem_3.ext" ... instead. A file of that name holding the
// same bytes is that image already and is kept as it is.

#include <QString>
#include <QStringList>
#include <optional>

struct ImageCopyPlace {
  QString name;       // the file name beside the saved file
  bool write = true;  // false: the file of that name holds the image already
};

class ImageCopyNames {
 public:
  // folder: where the copies go; taken: the names that the save writes there itself.
  ImageCopyNames(const QString& folder, const QStringList& taken);
  // The place of the copy of workingCopy, wanted under name (a plain file name); nothing
  // when no name is free.
  std::optional<ImageCopyPlace> Place(const QString& workingCopy, const QString& name);
  QString Path(const QString& name) const;

 private:
  QString folder_;
  QStringList taken_;  // the save's own names and those given so far
};
