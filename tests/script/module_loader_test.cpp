#include <gtest/gtest.h>

#include "script/module_loader.h"

namespace zephyra::script {
namespace {

}  // namespace
}  // namespace zephyra::script
