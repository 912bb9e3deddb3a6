// Shared fixture helpers for the tests.
#pragma once
