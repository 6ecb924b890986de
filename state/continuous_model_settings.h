// Settings of the continuous models that the size relations of the grid
// points read; the model commands and the fits set them.
#pragma once

extern float fContiFf0;  // frictional ratio f/f0 of the c(s) models and the sphere formulas

extern float fScalingKs;  // Ks of the scaling law s = Ks M^bs
extern float fScalingBs;  // bs of the scaling law s = Ks M^bs

extern double dPowerLawA;  // a of the power law s = a M^b
extern double dPowerLawB;  // b of the power law s = a M^b

extern double dVbarOfMOffset;     // offset of vbar(M) = offset + increment (M/10^scale)^(1/3)
extern double dVbarOfMIncrement;  // increment of vbar(M)
extern int iVbarOfMScale;         // decimal scale of M in vbar(M)

extern float fWormCrossSection;       // dehydrated cross-section of the worm-like chain (nm^2)
extern float fWormPersistenceLength;  // persistence length of the worm-like chain (nm)
extern float fWormMonomerMass;        // molar mass of one chain monomer (Da)
extern float fWormHydration;          // hydration of the chain (g/g)
