#pragma once
// The work the program keeps when it ends without asking (a signal, the end of the desktop
// session), to be offered back at the next start. Each file kept so has a note in the
// program folder's "kept" folder, made before the file is written, that claims the file for
// the running copy that keeps its work there. A file claimed by another copy holds work not
// offered yet and is never written over: the work goes beside it under a free name.

#include <QString>

#include <vector>

// This running copy of the program.
const QString& This_Copy();

struct KeptWorkClaim {
  QString file;        // empty: no file could be claimed
  bool fresh = false;  // the claim was made now (not held already by this copy)
};

// The file to keep the work on document in, for wanted: wanted itself unless another copy's
// work waits there, else the first free "<name>-2.<ending>", "-3", ... beside it.
KeptWorkClaim Claim_Kept_Work_File(const QString& wanted, const QString& document, const QString& copy = This_Copy());
// wanted, or the first of its numbered names beside it, where no other copy's work waits to
// be offered: for a file written over again and again (the navigation's autosave), which
// claims nothing.
QString Unclaimed_File(const QString& wanted, const QString& copy = This_Copy());
// A fresh claim given up (the work could not be written); a claim held before stays.
void Release_Kept_Work_Claim(const KeptWorkClaim& claim);

struct KeptWork {
  QString file;      // where the work is
  QString document;  // the document it was the work on, empty for one never saved
  QString note;
};

// The work kept by other copies and not offered yet, the oldest first. A note that cannot be
// read, that names its file in another form than the claim made, or whose file is gone is
// removed on the way: it has nothing to offer.
std::vector<KeptWork> Kept_Work_To_Offer();
// The work offered: its note goes, the file stays where it is.
void Forget_Kept_Work(const KeptWork& work);
// This copy's claims go: the user closed the program and has seen to the work.
void Forget_This_Copys_Kept_Work();
