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
// Why the entries cannot be taken together, or empty: the entries against
// the column (bottom for a volume in the meniscus field). Each field's own
// range is checked before, by the dialog, on the fields the user changed.
std::string TimeToEQPBoxProblem(const platform::Transfer& record);
// The check on OK: "Invalid Entry" (caption "Input Error") and the dialog
// stays open when the entries are refused.
bool TimeToEQPBoxCanClose(const platform::Transfer& record);
// The entries into the record p the dialog was filled from (a meniscus entry
// beyond the bottom is a filling volume in ul); an entry that reads as in
// opened keeps p's value exactly. The left limit follows the meniscus.
void ReadTimeToEQPBoxTransfer(const platform::Transfer& record, const platform::Transfer& opened,
                              TimeToEqParamsRecord& p);

// Prefills missing solvent values, runs the dialog, takes the entries,
// derives s, f/f0 and D, makes the backup folder and saves the parameter
// file. False on Cancel (nothing changed).
bool RunTimeToEqParamsDialog(TXLAWindow* window, platform::Transfer& record);
