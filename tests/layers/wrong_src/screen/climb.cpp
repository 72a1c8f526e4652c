#include "../host/host.hpp"
