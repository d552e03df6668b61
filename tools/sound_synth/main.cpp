// vf_sound_synth <recipe.json> <out.wav>: renders one sound recipe to a 16-bit PCM WAV.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "recipe.h"
#include "render.h"
#include "wav.h"

// Exits with 0 on success, 1 when loading, rendering or writing fails, and 2 for a wrong argument
// count, so a calling script can tell misuse from a bad recipe.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vf_sound_synth <recipe.json> <out.wav>\n");
        return 2;
    }
    const std::filesystem::path recipePath = argv[1];
    const std::filesystem::path outPath = argv[2];
    try {
        const sound_synth::Recipe recipe = sound_synth::LoadRecipe(recipePath);
        const sound_synth::Rendered rendered = sound_synth::Render(recipe);
        std::string error;
        if (!sound_synth::WriteFile(outPath, sound_synth::EncodeWav(rendered.samples, rendered.sampleRate),
                                    error)) {
            std::fprintf(stderr, "vf_sound_synth: error: %s\n", error.c_str());
            return 1;
        }
        // The length in seconds is the sample count over the rate; the cast avoids integer
        // division.
        std::printf("%-16s %6.3f s  %5d Hz  peak %6.1f dBFS  loudness %6.1f dB  gain %+6.1f dB\n",
                    recipePath.stem().string().c_str(),
                    static_cast<double>(rendered.samples.size()) / rendered.sampleRate, rendered.sampleRate,
                    rendered.peakDb, rendered.loudnessDb, rendered.gainDb);
    } catch (const sound_synth::RecipeError& e) {
        // RecipeError derives from std::runtime_error, so it has to be caught before
        // std::exception. Its text already starts with the file name, which the general handler
        // has to add itself.
        std::fprintf(stderr, "vf_sound_synth: error: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vf_sound_synth: error: %s: %s\n", recipePath.filename().string().c_str(),
                     e.what());
        return 1;
    }
    return 0;
}
