/*
 * Builds the buffer-mismatch template and carries its values between the entries and a transfer
 * record. One order ties this together: kBufferSedOrder gives each control id a slot, the template
 * lists its bound controls in the same sequence, and both conversions reach the record through
 * that lookup. The entries become a record before the dialog opens, and the confirmed record
 * becomes entries again. The mode changes labels, ranges and the template id, but not the record's
 * layout.
 */
#include "app/dialogs/buffer_sed_dialog.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "app/dialogs/field_text.h"
#include "app/dialogs/template_controls.h"
#include "numerics/physical_ranges.h"

namespace {

using platform::ControlTemplate;
using platform::Ctl;

// The controls in the order of their fields in the record.
constexpr int kBufferSedOrder[] = {553, 554, 555, 556, 557, 558, 559, 560, 561, 562,
                                   563, 564, 565, 566, 567, 568, 569, 570, 571};

// The slot is the id's position in the list, so 553 maps to 0, 556 to 3 and 571 to 18. A new
// control has to enter the list and the template at the same place, or later ids would meet a
// neighbour's field.
int BufferSedSlot(int id) {
    return TransferSlot(kBufferSedOrder, id, "buffer mismatch dialog");
}

platform::TransferField& BufferSedField(platform::Transfer& record, int id) {
    return record.fields[static_cast<std::size_t>(BufferSedSlot(id))];
}
const platform::TransferField& BufferSedField(const platform::Transfer& record, int id) {
    return record.fields[static_cast<std::size_t>(BufferSedSlot(id))];
}

// The edit of a row, named as the check box beside it names its value.
ControlTemplate BufferSedEdit(int id, int row, int col, const PhysicalRange& range,
                              std::string name) {
    // The edit has no text and sits in column 0, where FieldName has no cell to its left to borrow
    // from, so without this name a refusal could not say which field it means.
    return NumberEdit(EditField(id, "", row, col, 14), range, std::move(name));
}

double BufferSedFieldNumber(const platform::Transfer& record, int id) {
    // Parsing stops at the space the formats append, so "0.250 " gives 0.25; text that does not
    // start with a number gives 0. No range is applied here.
    return std::strtod(BufferSedField(record, id).text.c_str(), nullptr);
}

}  // namespace

platform::DialogTemplate BufferSedDialog(bool byMass) {
    platform::DialogTemplate dialog;
    dialog.id = byMass ? 575 : 572;
    dialog.title = "Buffer Mismatch";
    const PhysicalRange mbOrD = byMass ? kBuoyantMassRange : kDiffusionRange;
    ControlTemplate sample = CheckBox(554, "excess signal in sample side", 1, 0);
    ControlTemplate reference = CheckBox(555, "excess signal in reference side", 1, 1);
    // Both boxes stay in the list although hidden, because slots 1 and 2 are theirs and 556 has to
    // remain at slot 3.
    sample.hidden = sample.disabled = reference.hidden = reference.disabled = true;
    dialog.controls = {
        CheckBox(553, "turn on buffer mismatch model", 0, 0),
        sample,
        reference,
        BufferSedEdit(556, 2, 0, mbOrD,
                      byMass ? "buffer Mb (sample side)" : "buffer D (sample side)"),
        CheckBox(557, byMass ? "buffer Mb (sample side)" : "buffer D (sample side)", 2, 1),
        BufferSedEdit(558, 3, 0, kSValueRange, "buffer s (sample side)"),
        CheckBox(559, "buffer s (sample side)", 3, 1),
        BufferSedEdit(560, 4, 0, kSignalRange, "buffer signal"),
        CheckBox(561, "buffer signal", 4, 1),
        CheckBox(562, "with meniscus mismatch", 5, 0),
        BufferSedEdit(563, 6, 0, kRadialOffsetRange, "meniscus difference (s-r)"),
        CheckBox(564, byMass ? "meniscus difference (s-r)" : "float meniscus difference (s-r)", 6,
                 1),
        BufferSedEdit(565, 7, 0, kRelativeConcentrationRange, "relative concentration s/r"),
        CheckBox(566, "relative concentration s/r", 7, 1),
        CheckBox(567, "different buffer in reference", 8, 0),
        BufferSedEdit(568, 9, 0, mbOrD, byMass ? "reference Mb" : "reference D"),
        CheckBox(569, byMass ? "reference Mb" : "reference D", 9, 1),
        BufferSedEdit(570, 10, 0, kSValueRange, "reference s"),
        CheckBox(571, "reference s", 10, 1),
        {.id = 1, .kind = Ctl::Ok, .text = "OK", .bound = false, .row = 11, .col = 0},
        {.id = 2, .kind = Ctl::Cancel, .text = "Cancel", .bound = false, .row = 11, .col = 1},
    };
    return dialog;
}

platform::Transfer BufferSedTransfer(const BufferSedEntries& e) {
    platform::Transfer record;
    // Sizing comes first, as BufferSedField indexes the vector without growing it. The slots of
    // 554 and 555 keep their defaults because no entry feeds them.
    record.fields.resize(std::size(kBufferSedOrder));
    BufferSedField(record, 553).checked = e.on;
    // The format sets what survives a round trip: 0.12345 is written as "0.123 " and read back as
    // 0.123.
    BufferSedField(record, 556).text = FieldText("%.3f ", e.sampleDOrMb);
    BufferSedField(record, 557).checked = e.floatSampleDOrMb;
    BufferSedField(record, 558).text = FieldText("%.4f ", e.sampleS);
    BufferSedField(record, 559).checked = e.floatSampleS;
    BufferSedField(record, 560).text = FieldText("%.3f ", e.signal);
    BufferSedField(record, 561).checked = e.floatSignal;
    BufferSedField(record, 562).checked = e.meniscusMismatch;
    BufferSedField(record, 563).text = FieldText("%.4f ", e.meniscusDifference);
    BufferSedField(record, 564).checked = e.floatMeniscusDifference;
    BufferSedField(record, 565).text = FieldText("%.3f ", e.relativeConc);
    BufferSedField(record, 566).checked = e.floatRelativeConc;
    BufferSedField(record, 567).checked = e.ownReference;
    BufferSedField(record, 568).text = FieldText("%.3f ", e.referenceDOrMb);
    BufferSedField(record, 569).checked = e.floatReferenceDOrMb;
    BufferSedField(record, 570).text = FieldText("%.4f ", e.referenceS);
    BufferSedField(record, 571).checked = e.floatReferenceS;
    return record;
}

// The record does not tell whether 556 and 568 hold Mb or D, so the caller must read them in the
// mode the template was built with. Numbers are taken whether or not the box beside them is
// ticked.
BufferSedEntries BufferSedEntriesFromTransfer(const platform::Transfer& record) {
    BufferSedEntries e;
    e.on = BufferSedField(record, 553).checked;
    e.sampleDOrMb = BufferSedFieldNumber(record, 556);
    e.floatSampleDOrMb = BufferSedField(record, 557).checked;
    e.sampleS = BufferSedFieldNumber(record, 558);
    e.floatSampleS = BufferSedField(record, 559).checked;
    e.signal = BufferSedFieldNumber(record, 560);
    e.floatSignal = BufferSedField(record, 561).checked;
    e.meniscusMismatch = BufferSedField(record, 562).checked;
    e.meniscusDifference = BufferSedFieldNumber(record, 563);
    e.floatMeniscusDifference = BufferSedField(record, 564).checked;
    e.relativeConc = BufferSedFieldNumber(record, 565);
    e.floatRelativeConc = BufferSedField(record, 566).checked;
    e.ownReference = BufferSedField(record, 567).checked;
    e.referenceDOrMb = BufferSedFieldNumber(record, 568);
    e.floatReferenceDOrMb = BufferSedField(record, 569).checked;
    e.referenceS = BufferSedFieldNumber(record, 570);
    e.floatReferenceS = BufferSedField(record, 571).checked;
    return e;
}
