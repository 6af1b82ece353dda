#include <gtest/gtest.h>

#include "script/argument_list.h"

namespace zephyra::script {
namespace {

}  // namespace
}  // namespace zephyra::script
