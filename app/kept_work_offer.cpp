#include "app/kept_work_offer.h"

#include "files/kept_work.h"
#include "files/open_dispatch.h"
#include "lang/own_texts.h"
#include "mainwindow/mainform.h"
#include "platform/app/dialogs.h"

namespace {

bool Session_Runs() { return MainFormRef && !MainFormRef->Unloaded(); }

}  // namespace

void Offer_Kept_Work() {
  for (const KeptWork& work : Kept_Work_To_Offer()) {
    if (!Session_Runs()) return;
    QString text = Own_Text(OwnText::KeptWork) + QLatin1Char('\n') + work.file;
    if (!work.document.isEmpty()) text += QStringLiteral("\n\n") + Own_Text(OwnText::KeptWorkOf) + QLatin1Char('\n') + work.document;
    text += QStringLiteral("\n\n") + Own_Text(OwnText::KeptWorkOpen);
    const int answer = Msg_Box(text, MsgStyle::YesNoCancel + MsgStyle::Question, QStringLiteral("GPS Quillorant"));
    // The session ended while the question was up: the work stays to be offered.
    if (!Session_Runs() || answer == MsgAnswer::Cancel) return;
    Forget_Kept_Work(work);
    if (answer != MsgAnswer::Yes) continue;
    // A file that cannot be read is said so by the open, and stays as it is.
    Open_Data_File(OpenRequest{{work.file}, true}, true);
    return;
  }
}
