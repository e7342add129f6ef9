#pragma once
// What every fuzz target shares: one offscreen application with English texts, WGS 84 as
// the current datum, private folders, dialogs that answer by themselves, and a small data
// set that each input starts from. After an input the data store's invariants must hold;
// a broken one aborts, which the fuzzer reports as a finding.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

// Once per process, before the first input.
void Init();

// The small data set: two waypoints, a track of three points and a route of two.
void Start_Data_Set();

// Aborts with the broken invariant named when the store does not hold together.
void Check_Store(const char* target);

// Splits an input into companion files at the marker line "\n--qlr--\n" (the fuzzers'
// dictionaries carry it): the first part is the main file, the others its companions.
std::vector<QByteArray> Split_Parts(const std::uint8_t* data, std::size_t size);

// Writes the parts as <folder>/in<extension[i]> (missing extensions: the part is dropped,
// missing parts: no file) and returns the first file's path. Files of an earlier input are
// removed first.
QString Write_Input(const std::vector<QByteArray>& parts, const std::vector<QString>& extensions);

// Opens the file through the open dispatcher, merged into the current data, as the File
// menu's Open does when the dialog answers with it.
bool Open_Through_Dispatcher(const QString& path);

// Writes the small data set with `write` (a row of the table of formats) to the name of
// `extensions[0]` and reads back the files it made, joined at the marker.
QByteArray Written_By(bool (*write)(const QString& path), const std::vector<QString>& extensions);

// The folder inputs are written to, and the program's data folder (QLR_HOME).
QString Input_Folder();
QString Home_Folder();

}  // namespace fuzz

// The entry points: each target's one input, in the normal build (replayed by ctest) as in
// the fuzz build. Returns 0, as libFuzzer wants.
struct FuzzTarget {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
  // The open dispatcher's kinds this target covers (".qlr", ...); empty for other entry points.
  std::vector<QString> kinds;
  // The program's own output of the small data set in this target's input form (companion
  // files joined at the marker), as seeds; empty where the program writes no such file.
  QByteArray (*seed)() = nullptr;
};
const std::vector<FuzzTarget>& Fuzz_Targets();
const FuzzTarget* Find_Fuzz_Target(const QString& name);
