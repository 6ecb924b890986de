// Where a file made from a loaded scan goes: beside that scan's own file. A
// scan added from another folder keeps the file it was read from, and what
// is made from it is written in that folder; written into the data folder
// under the scan's bare name it would stand for a scan of the other run
// there, or replace what that run's folder holds under the name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The folder (ending in '/') of loaded scan i's file (1..nScans); the data
// folder for a scan that was read from no folder.
std::string FolderOfScan(int i);
// The folders of the loaded scans' files, each once in load order, joined
// by " and ": what a box names as the place files were written in.
std::string FoldersOfScans();
// Before a save writes the file targets[i] made from loaded scan i
// (1..nScans; an empty target makes none) into a folder the user chose:
// whether the files of two scans would be written as one path (two scans of
// one name from two folders, or of one recorded time where the time names
// the file), the second replacing the first. Then one box,
// captioned caption, names that path and both scans' files, and the save
// writes nothing.
bool RefuseOneFileForTwoScans(const std::vector<std::string>& targets, std::string_view caption);
