// The Controllers area library; its types arrive with their features.
