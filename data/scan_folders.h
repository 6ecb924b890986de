// Where a file made from a loaded scan goes: beside that scan's own file. A
// scan added from another folder keeps the file it was read from, and what
// is made from it is written in that folder; written into the data folder
// under the scan's bare name it would stand for a scan of the other run
// there, or replace what that run's folder holds under the name.
#pragma once

#include <string>

// The folder (ending in '/') of loaded scan i's file (1..nScans); the data
// folder for a scan that was read from no folder.
std::string FolderOfScan(int i);
// The folders of the loaded scans' files, each once in load order, joined
// by " and ": what a box names as the place files were written in.
std::string FoldersOfScans();
