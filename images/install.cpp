// Joins the image commands to the dispatch table and to the routines other subsystems call by name.

#include "commands/outside.h"
#include "files/open_dispatch_table.h"
#include "formats/importfile.h"
#include "images/images.h"

void Install_Image_Commands();

void Install_Image_Services() {
  Install_Image_Commands();
  Dispatch_Table().openGeocodedImage = [](bool newDocument) { return Open_Geocoded_Image(newDocument); };
  Set_Outside(QStringLiteral("Crop_Image"), [](const QVariantList&) { Crop_Image(); return 0; });
  Set_Outside(QStringLiteral("Rotate_Image"), [](const QVariantList& a) {
    Rotate_Image(a.isEmpty() ? 0.f : a[0].toFloat());
    return 0;
  });
  Set_Outside(QStringLiteral("Start_Image_Rotation"), [](const QVariantList& a) {
    Start_Image_Rotation(!a.isEmpty() && a[0].toBool());
    return 0;
  });
  // The data import window, in the least form the readers need (coordinate panel only).
  Set_Outside(QStringLiteral("Show:importfile"), [](const QVariantList&) { Show_Import_Window(); return 0; });
  Set_Outside(QStringLiteral("Show:map"), [](const QVariantList&) { Calibrate_Image_Point(); return 0; });
}

namespace {
struct Register {
  const char* name;
  void (*run)(const QVariantList&);
};
}  // namespace

void Install_Image_Commands() {
  static const Register rows[] = {
      {"Insert_Map_Image", [](const QVariantList& a) { Insert_Map_Image(a.isEmpty() || a[0].toBool()); }},
      {"Show_Image_Properties", [](const QVariantList&) { Show_Image_Properties(); }},
      {"Remove_Image", [](const QVariantList&) { Remove_Image(); }},
      {"Bring_Image_To_Front", [](const QVariantList&) { Bring_Image_To_Front(); }},
      {"Send_Image_To_Back", [](const QVariantList&) { Send_Image_To_Back(); }},
      {"Save_Image_As", [](const QVariantList&) { Save_Image_As(); }},
      {"Replace_Image", [](const QVariantList&) { Replace_Image(); }},
      {"Restore_Image_Aspect_Ratio", [](const QVariantList& a) {
         std::int16_t index = a.isEmpty() ? 0 : std::int16_t(a[0].toInt());
         Restore_Image_Aspect_Ratio(index);
       }},
  };
  for (const Register& r : rows) {
    auto run = r.run;
    Set_Outside(QString::fromLatin1(r.name), [run](const QVariantList& a) { run(a); return 0; });
  }
}
