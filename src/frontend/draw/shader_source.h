// The renderer's shaders, written once for both GLSL 3.30 core (desktop) and GLSL ES 3.00
// (browsers); the version line and precision are chosen here, in one place.
#pragma once

#include <string>

namespace sr {

enum class GlslDialect { Desktop330, Es300 };

// The full source of a shader stage: the dialect's header, then `body`.
[[nodiscard]] std::string ShaderSource(GlslDialect dialect, const char* body);

// The world shader (meshes with lighting, ground patterns, shadows and fog) and the sky.
extern const char* const kWorldVertexShader;
extern const char* const kWorldFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

}  // namespace sr
