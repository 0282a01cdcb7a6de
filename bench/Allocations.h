#pragma once
// The heap allocations made so far by the bench program (its operator new counts them).

long long heapAllocations();
