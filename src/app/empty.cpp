// Keeps faunix_app non-empty before the app has sources of its own.
