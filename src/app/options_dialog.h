#pragma once

namespace velomar {}
