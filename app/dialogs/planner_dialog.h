// "Parameters For Optimizing Time To Equilibrium" (resource 926): the
// planner's dialog, its transfer record, the check of the entries on OK and
// the way the entries become the planner's parameters.
#pragma once

#include <string>

#include "platform/ui.h"

class TXLAWindow;
struct TimeToEqParamsRecord;

inline constexpr int kTimeToEqDialogId = 926;
// The bound controls in the order of their parameters.
inline constexpr int kTimeToEqControls[] = {
    628, 627, 616, 407, 612, 639, 421, 629, 834, 835, 832, 412, 428, 426, 413, 621, 620, 615,
    406, 405, 414, 420, 427, 624, 625, 614, 617, 643, 619, 626, 618, 924, 623, 833, 640};
inline constexpr int kTimeToEqFields = static_cast<int>(std::size(kTimeToEqControls));

platform::DialogTemplate TimeToEqDialog();
// The field of a control in the transfer record.
platform::TransferField& TimeToEqField(platform::Transfer& record, int controlId);
const platform::TransferField& TimeToEqField(const platform::Transfer& record, int controlId);

// Every text empty and every button off.
void ClearTimeToEQPBoxTransfer(platform::Transfer& record);
// The record's values in the dialog's formats.
void FillTimeToEQPBoxTransfer(const TimeToEqParamsRecord& p, platform::Transfer& record);
// Why the entries cannot be taken, or empty: first a physical quantity
// outside the range its prompts check (the column, the final speed, the
// solvent, the masses and the f/f0 in use), then the entries against the
// column (bottom for a volume in the meniscus field).
std::string TimeToEQPBoxProblem(const platform::Transfer& record);
// The check on OK: "Invalid Entry" (caption "Input Error") and the dialog
// stays open when an entry is refused.
bool TimeToEQPBoxCanClose(const platform::Transfer& record);
// The entries into the record (a meniscus entry beyond the bottom is a
// filling volume in ul); the left limit follows the meniscus.
void ReadTimeToEQPBoxTransfer(const platform::Transfer& record, TimeToEqParamsRecord& p);

// Prefills missing solvent values, runs the dialog, takes the entries,
// derives s, f/f0 and D, makes the backup folder and saves the parameter
// file. False on Cancel (nothing changed).
bool RunTimeToEqParamsDialog(TXLAWindow* window, platform::Transfer& record);
