// The sequence calculator: residue counts of a protein sequence in one-letter
// code, and the molar mass, extinction coefficient at 280 nm, partial
// specific volumes, refractive increments and interference signal that
// follow from them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Counts per letter A..Z (ambiguous letters add fractions to their
// candidates), the residues read, and the messages the letters raise, one per
// letter however often it occurs, in the order first met.
struct ResidueCounts {
    float count[26] = {};
    int nRead = 0;
    std::vector<std::string> notices;
    float Of(char letter) const { return count[letter - 'A']; }
    // Sum of all counts: 0 when no letter carries a residue.
    float Total() const;
};
ResidueCounts CountResidues(std::string_view text);

struct SequenceConditions {
    float fDisulfide = 0;         // fraction of cysteines in disulfide bonds
    float fTemperature = 20;      // C
    float fBufferIndex = 1.334f;  // refractive index of the buffer at 25 C
    float fWavelength = 580;      // nm
};

struct SequenceProperties {
    float fMass = 0;            // Da
    float fExtinction = 0;      // OD280 / (M cm)
    float fVbarCohnEdsall = 0;  // ml/g at the temperature
    float fVbarPerkins = 0;     // ml/g at the temperature
    float fDndc590 = 0;         // ml/g, 25 C and 590 nm
    float fDndcL = 0;           // ml/g, 25 C and the wavelength
    float fDndcTL = 0;          // ml/g, the temperature and the wavelength
    float fFringesPerMgMl = 0;  // 12 mm path, 655 nm
    float fFringeCoefficient = 0;
};
// Needs at least one counted residue (Total() > 0).
SequenceProperties ComputeSequenceProperties(const ResidueCounts& counts,
                                             const SequenceConditions& conditions);
// The result box text.
std::string SequenceReport(int nRead, const SequenceConditions& conditions,
                           const SequenceProperties& p);
