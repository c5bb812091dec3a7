#pragma once

// The first character of the user's decimal separator, or '.' when it cannot
// be read. Read at start-up and again whenever the system announces a change.
char DecimalSeparator();
