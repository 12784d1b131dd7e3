#pragma once

// The eleven entry points of the plug-in, with C linkage, and the pointer types a host binds them
// with. The ordinals of the Windows build are in VettraQASpellerH_bg_BG.def.

#include <cstdint>

#include "plugin/host_records.h"

extern "C" {
const char* GetFunctionName(int32_t aFunction);
void* GetNextResult(int32_t aFunction);
void* GetFirstResult(int32_t aFunction);
void* ProcessSegment(int32_t aFunction, vettra::TQASegmentInfo aSegInfo);
void ProcessEnd(int32_t aFunction);
void ProcessBegin(int32_t aFunction, void* aParams);
void SetConfigFile(const char* aFileName);
vettra::TQAPluginDeclareInfo* GetDeclareInfo();
int32_t GetNextFunction();
int32_t GetFirstFunction();
const char16_t* GetDeclareName();
}

namespace vettra {

using TGetFunctionNameExport = const char* (*)(int32_t);
using TGetNextResultExport = void* (*)(int32_t);
using TGetFirstResultExport = void* (*)(int32_t);
using TProcessSegmentExport = void* (*)(int32_t, TQASegmentInfo);
using TProcessEndExport = void (*)(int32_t);
using TProcessBeginExport = void (*)(int32_t, void*);
using TSetConfigFileExport = void (*)(const char*);
using TGetDeclareInfoExport = TQAPluginDeclareInfo* (*)();
using TGetNextFunctionExport = int32_t (*)();
using TGetFirstFunctionExport = int32_t (*)();
using TGetDeclareNameExport = const char16_t* (*)();

// True while a call into one of the exports is under way: a process that ends from inside one
// (the window toolkit calls exit() in the review's loop when the display's connection breaks)
// still has the declaration in use below it.
bool ExportCallRunning();

// The export names in ordinal order (ordinal = index + 1).
inline constexpr const char* kExportNames[11] = {
    "GetFunctionName", "GetNextResult",    "GetFirstResult", "ProcessSegment",
    "ProcessEnd",      "ProcessBegin",     "SetConfigFile",  "GetDeclareInfo",
    "GetNextFunction", "GetFirstFunction", "GetDeclareName"};

}  // namespace vettra
