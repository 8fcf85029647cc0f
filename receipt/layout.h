#pragma once

namespace velmora {

enum class Layout { a, b };

}  // namespace velmora
