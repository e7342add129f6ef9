// Joins the image commands to the dispatch table and to the routines other subsystems call by name.

#include "commands/outside.h"
#include "files/open_dispatch_table.h"
#include "images/catalog.h"
#include "images/images.h"
#include "images/webmap.h"
#include "render/layers.h"
#include "render/render_state.h"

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
  render::Hooks().showCatalogWindow = [] { Show_diretorio(); };
  Set_Outside(QStringLiteral("Show_Catalog_Directory"), [](const QVariantList&) { Show_Catalog_Directory(); return 0; });
  Set_Outside(QStringLiteral("AutoLoad"), [](const QVariantList&) { AutoLoad(); return 0; });
  Set_Outside(QStringLiteral("Show:GoogleForm"), [](const QVariantList&) { Show_GoogleForm(); return 0; });
  Set_Outside(QStringLiteral("Show:GoogleSearch"), [](const QVariantList&) { Show_GoogleSearch(); return 0; });
  Set_Outside(QStringLiteral("Show:ConfInternet"), [](const QVariantList&) { Show_ConfInternet(); return 0; });
  Set_Outside(QStringLiteral("GoogleMap_Reload"), [](const QVariantList&) { GoogleMap_Reload(); return 0; });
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
