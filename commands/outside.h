#pragma once
// Routines and windows of subsystems that have not joined the program yet, by name. The
// commands call them through Outside(); each does nothing and answers 0 until its owner
// installs it with Set_Outside. The table in outside.cpp is the one list of what is missing.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <vector>

using OutsideRoutine = std::function<std::int32_t(const QVariantList& args)>;

std::int32_t Outside(const QString& name, const QVariantList& args = {});
void Set_Outside(const QString& name, OutsideRoutine routine);
// Every name of the table, in its order.
std::vector<QString> Outside_Names();

// Tests: sees every call first (name and arguments); its answer replaces the routine's.
void Set_Outside_Recorder(std::function<std::int32_t(const QString& name, const QVariantList& args)> recorder);

// Windows of other subsystems: "Show:<form>" with the mode.
enum class Show { Modal, Modeless, ModalNoOwner };
void Show_Form(const char* form, Show mode);
