// Writes the program's eight sound cues as short 16-bit mono PCM wave files
// into the folder given on the command line (created when missing):
//   make_sound_cues <folder>
// Each cue is a short sequence of tones with soft edges, so that the cues are
// told apart by ear.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kSampleRate = 22050;
constexpr double kAmplitude = 0.3;
constexpr double kEdgeSeconds = 0.006;  // fade in and out of every tone
constexpr double kPi = 3.14159265358979323846;

struct Tone {
    double frequency;  // Hz; 0 is a pause
    double seconds;
};

struct Cue {
    const char* fileName;
    std::vector<Tone> tones;
};

std::vector<std::int16_t> Render(const std::vector<Tone>& tones) {
    std::vector<std::int16_t> samples;
    for (const Tone& tone : tones) {
        const int count = static_cast<int>(tone.seconds * kSampleRate);
        const int edge = static_cast<int>(kEdgeSeconds * kSampleRate);
        for (int i = 0; i < count; ++i) {
            double gain = 1.0;
            if (i < edge) {
                gain = static_cast<double>(i) / edge;
            } else if (count - 1 - i < edge) {
                gain = static_cast<double>(count - 1 - i) / edge;
            }
            const double value =
                tone.frequency > 0
                    ? kAmplitude * gain * std::sin(2 * kPi * tone.frequency * i / kSampleRate)
                    : 0.0;
            samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
        }
    }
    return samples;
}

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

bool WriteWave(const std::filesystem::path& path, const std::vector<std::int16_t>& samples) {
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    PutLittleEndian(out, 16, 4);               // size of the format record
    PutLittleEndian(out, 1, 2);                // PCM
    PutLittleEndian(out, 1, 2);                // mono
    PutLittleEndian(out, kSampleRate, 4);      // samples per second
    PutLittleEndian(out, kSampleRate * 2, 4);  // bytes per second
    PutLittleEndian(out, 2, 2);                // bytes per sample frame
    PutLittleEndian(out, 16, 2);               // bits per sample
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (std::int16_t sample : samples) {
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    out.close();
    return static_cast<bool>(out);
}

const std::vector<Cue>& Cues() {
    static const std::vector<Cue> cues = {
        {"error.wav", {{330, 0.14}, {0, 0.03}, {247, 0.22}}},
        {"info.wav", {{880, 0.12}, {1175, 0.10}}},
        {"question.wav", {{587, 0.10}, {740, 0.10}, {880, 0.16}}},
        {"fitdone.wav", {{523, 0.09}, {659, 0.09}, {784, 0.09}, {1047, 0.18}}},
        {"hi.wav", {{392, 0.10}, {523, 0.10}, {659, 0.18}}},
        {"bye.wav", {{659, 0.10}, {523, 0.10}, {392, 0.22}}},
        {"ok.wav", {{988, 0.07}, {0, 0.04}, {988, 0.07}}},
        {"beer.wav", {{440, 0.06}, {554, 0.06}, {659, 0.06}, {880, 0.06}, {659, 0.12}}},
    };
    return cues;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound_cues <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_sound_cues: could not create %s: %s\n", argv[1],
                     error.message().c_str());
        return 1;
    }
    for (const Cue& cue : Cues()) {
        const std::filesystem::path path = folder / cue.fileName;
        if (!WriteWave(path, Render(cue.tones))) {
            std::fprintf(stderr, "make_sound_cues: could not write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
