// The record of one loaded light-scattering measurement: the constants of the
// experiment from the parameter line of its DLSDAT file and the form the
// correlation values in memory have.
#pragma once

#include <cstdint>

// Fields in the order of the record; it is never written as bytes.
struct DlsHeader {
    char szDescription[100] = {};  // description, NUL-terminated
    float fTemperature = 0;        // degrees Celsius, whole degrees after reading
    double dTime = 0;              // time of the measurement, s
    float fCountRate = 0;          // counts per second
    float fRefractiveIndex = 0;    // refractive index of the solvent
    float fViscosity = 0;          // absolute viscosity of the solvent, poise
    float fAngle = 0;              // scattering angle, degrees
    float fWavelength = 0;         // laser wavelength, m
    std::int32_t nPoints = 0;      // correlation points kept
    // 1: the values in memory are the field autocorrelation g(1); 0: they are
    // the intensity autocorrelation g(2)-1. Changed only by the reader and
    // the two conversions.
    std::uint8_t bFieldAcf = 0;
};
