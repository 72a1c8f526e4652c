#include "platform/machine.hpp"
