#include <gtest/gtest.h>

#include "script/statement_compiler.h"

namespace zephyra::script {
namespace {

}  // namespace
}  // namespace zephyra::script
