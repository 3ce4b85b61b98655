#pragma once
#include "gui.h"
#include <gtest/gtest.h>
